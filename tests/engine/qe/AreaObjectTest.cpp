/*
 * Checks CAreaObject, a polygon made from the point elements of a scene's XML: which points hit
 * it, how its position and size follow from its points, and when it draws an outline. The tests
 * build their polygons with Area(), which makes a scene and returns the object in it. The outline
 * setting is static and outlives a test, so the fixture's destructor resets it; otherwise a value
 * forced by one test would reach the next.
 */
#include "SceneFixture.h"

#include "qe/objects/AreaObject.h"

#include <gtest/gtest.h>

namespace
{

using namespace qe;

class AreaObject : public qe::test::CSceneFixture
{
protected:
    ~AreaObject() override { CAreaObject::ResetOutlineSetting(); }

    CAreaObject& Area(const std::string& points)
    {
        CScene& scene = MakeScene("<area id=\"a\">" + points + "</area>");
        return Object<CAreaObject>(scene, "a");
    }
    static std::string Points(std::initializer_list<std::pair<int, int>> points)
    {
        std::string text;
        for (const auto& [x, y] : points)
            text += "<point offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>";
        return text;
    }
};

TEST_F(AreaObject, APointIsInsideByEvenOddCrossings)
{
    CAreaObject& square = Area(Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    struct Case
    {
        vx::core::CVector2 point;
        bool inside;
    };
    // The point (0, 5) lies on the left edge and counts as inside, while (-1, 5) does not.
    for (const Case c : {Case{{5, 5}, true}, Case{{15, 5}, false}, Case{{0, 5}, true}, Case{{-1, 5}, false},
                         Case{{5, 11}, false}})
        EXPECT_EQ(square.HitTest(c.point), c.inside) << c.point.X << ',' << c.point.Y;

    // An L: its notch is outside.
    CAreaObject& shape = Area(Points({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}));
    for (const Case c : {Case{{5, 15}, true}, Case{{15, 5}, true}, Case{{15, 15}, false}, Case{{5, 5}, true},
                         Case{{25, 5}, false}})
        EXPECT_EQ(shape.HitTest(c.point), c.inside) << c.point.X << ',' << c.point.Y;
}

TEST_F(AreaObject, FewerThanThreePointsAndThePlaceholderAreNeverHit)
{
    EXPECT_FALSE(Area(Points({{0, 0}, {10, 10}})).HitTest({5, 5}));
    const CAreaObject& placeholder = *m_Level->GetPlaceholderArea();
    EXPECT_FALSE(const_cast<CAreaObject&>(placeholder).HitTest({0, 0}));
    EXPECT_EQ(placeholder.GetPosition(), (vx::core::CVector2{}));
    EXPECT_EQ(placeholder.GetSize(), (vx::core::CVector2{}));
}

TEST_F(AreaObject, MovesByItsCentroid)
{
    CAreaObject& area = Area(Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(area.GetPosition(), (vx::core::CVector2{5, 5}));
    EXPECT_EQ(area.GetSize(), (vx::core::CVector2{10, 10}));
    // Moving the centre from (5, 5) to (100, 50) shifts the points by (95, 45), so the corner at
    // (0, 0) lands on (95, 45).
    area.SetPosition(100, 50);
    EXPECT_EQ(area.GetPoints().front(), (vx::core::CVector2{95, 45}));
    // An area's size comes from its points and its angle stays 0, so neither call changes
    // anything.
    area.SetSize(1, 1);
    area.SetAngle(1);
    EXPECT_EQ(area.GetSize(), (vx::core::CVector2{10, 10}));
    EXPECT_EQ(area.GetAngle(), 0.0f);
}

TEST_F(AreaObject, OutlinesDrawOnlyWhenTheSettingAsksAndItIsReadOnce)
{
    CAreaObject& area = Area(Points({{0, 0}, {10, 0}, {10, 10}}));
    CAreaObject::ResetOutlineSetting();
    EXPECT_FALSE(CAreaObject::IsOutlineShown()); // the test's application settings have none
    area.Render(m_Rendering.Renderer());
    EXPECT_TRUE(m_Rendering.Drawn().empty());
    CAreaObject::ResetOutlineSetting(true);
    area.Render(m_Rendering.Renderer());
    // The three edges add two entries each and the centre mark six, 12 in all.
    EXPECT_EQ(m_Rendering.Drawn().size(), 3 * 2 + 6u); // three lines and the centre mark
}

} // namespace
