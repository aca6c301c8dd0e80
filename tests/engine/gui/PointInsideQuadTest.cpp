/*
 * Pins down which points IsPointInsideQuad counts as inside four corners: the open interior, so a
 * point on an edge or a corner is out. Upright, rotated and collapsed quads are written by hand,
 * and the last one comes from a scaled widget, which ties the function to what GetCorners returns.
 */
#include "vx/gui/PointInsideQuad.h"

#include "vx/gui/Widget.h"
#include "vx/misc/Ptr.h"

#include <gtest/gtest.h>

#include <array>

namespace vx::test
{
namespace
{

using gui::IsPointInsideQuad;
using Quad = std::array<core::CVector2, 4>;

struct SQuadCase
{
    int x, y;
    bool inside;
};

TEST(guiPointInsideQuad, AnAxisAlignedQuadHoldsOnlyItsInterior)
{
    const Quad quad{{{10, 20}, {50, 20}, {50, 40}, {10, 40}}};
    const SQuadCase cases[] = {
        {11, 21, true},  {30, 30, true},  {49, 39, true},  {10, 30, false}, {50, 30, false},
        {30, 20, false}, {30, 40, false}, // on an edge
        {10, 20, false}, {50, 40, false}, // corners
        {9, 30, false},  {51, 30, false}, {30, 19, false}, {30, 41, false}, {-30, -30, false},
    };
    for (const SQuadCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(IsPointInsideQuad({c.x, c.y}, quad), c.inside);
    }
}

TEST(guiPointInsideQuad, ARotatedQuadUsesItsEdgesNotItsBounds)
{
    // A diamond around (0, 0) with corners 10 away on the axes.
    const Quad diamond{{{0, -10}, {10, 0}, {0, 10}, {-10, 0}}};
    // Inside means |x| + |y| < 10: (4, 4) sums to 8 and is in, while (6, 6) sums to 12 and is out,
    // though both lie within the bounds.
    const SQuadCase cases[] = {
        {0, 0, true},    {4, 4, true},   {-4, -5, true}, {9, 0, true},
        {6, 6, false},   {-8, 8, false}, {5, 5, false}, // (5, 5) lies on an edge
        {0, -10, false},
    };
    for (const SQuadCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(IsPointInsideQuad({c.x, c.y}, diamond), c.inside);
    }
}

TEST(guiPointInsideQuad, ACollapsedQuadHoldsNothing)
{
    // The corners coincide in pairs and enclose no area, so even (20, 10), which lies on the line
    // between them, is out.
    const Quad flat{{{0, 10}, {40, 10}, {40, 10}, {0, 10}}};
    EXPECT_FALSE(IsPointInsideQuad({20, 10}, flat));
    EXPECT_FALSE(IsPointInsideQuad({20, 11}, flat));
}

TEST(guiPointInsideQuad, TakesAWidgetsCornersInItsParentsCoordinates)
{
    const misc::CPtr<gui::CWidget> widget = new gui::CWidget();
    widget->SetSize(40, 20);
    widget->SetPosition(100, 50);
    core::CMatrix3 doubled;
    doubled.m[0] = 2;
    doubled.m[4] = 2;
    widget->SetTransform(doubled);
    // The scale doubles the 40 x 20 size but not the position, so the corners span 100 to 180 by
    // 50 to 90.
    const Quad corners = widget->GetCorners();
    EXPECT_TRUE(IsPointInsideQuad({179, 89}, corners));
    EXPECT_FALSE(IsPointInsideQuad({181, 60}, corners));
    EXPECT_FALSE(IsPointInsideQuad({110, 40}, corners));
}

} // namespace
} // namespace vx::test
