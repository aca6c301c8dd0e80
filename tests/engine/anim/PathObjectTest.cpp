/*
 * Builds paths point by point or from clip XML and checks where a parameter from 0 to 1 lands
 * along their length, what hit and nearest searches find, and how objects follow a path. The
 * fixture's quad covers 0 to 100 in both axes, so the test points lie inside or on the edge of
 * that square. Segments refer to the stored points by address, so removing a point, opening a path
 * and copying a clip all depend on those links being renewed.
 */
#include "vx/anim/PathObject.h"

#include "ClipTestSupport.h"
#include "support/TestRendering.h"
#include "vx/anim/Clip.h"
#include "vx/anim/ImageObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace vx::anim
{
namespace
{

using core::CVector2;

// Straight segments through the world points: both control points on the anchor.
struct PathCase
{
    const char* name;
    std::vector<CVector2> points;
    bool closed;
    // Removed before measuring: -1 none, else the point's index.
    int removed;
    size_t segments;
    float t;
    // (-1, -1) is the answer for a path without segments, as after a removal that leaves a single
    // point.
    CVector2 at; // GetPointAt(t)
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.name;
}

CPathPoint& AddStraight(CPathObject& path, const CVector2& p)
{
    return path.AddPoint(p, p, p);
}

class PathObjectTest : public testing::Test
{
protected:
    PathObjectTest()
    {
        path.SetPosition({50.0f, 50.0f});
        path.SetCorners({{{-50.0f, -50.0f}, {50.0f, -50.0f}, {50.0f, 50.0f}, {-50.0f, 50.0f}}});
    }

    void Build(const std::vector<CVector2>& points, bool closed)
    {
        for (const CVector2& p : points)
            AddStraight(path, p);
        path.SetClosed(closed);
    }

    test::CClipFixture fixture;
    CPathObject path{fixture.time};
};

class PathCaseTest : public PathObjectTest, public testing::WithParamInterface<PathCase>
{
};

TEST_P(PathCaseTest, PlacesThePointAlongItsLength)
{
    const PathCase& c = GetParam();
    Build(c.points, c.closed);
    // Removal comes after closing, so in the closed cases the segment that returns to the start
    // has to be joined anew.
    if (c.removed >= 0)
        path.RemovePoint(*std::next(path.GetPoints().begin(), c.removed));
    EXPECT_EQ(path.GetSegments().size(), c.segments);
    const CVector2 at = path.GetPointAt(c.t);
    EXPECT_NEAR(at.X, c.at.X, 0.05f);
    EXPECT_NEAR(at.Y, c.at.Y, 0.05f);
}

const std::vector<CVector2> s_Corner = {{0, 0}, {100, 0}, {100, 100}};
const std::vector<CVector2> s_Line = {{0, 0}, {100, 100}};

// The parameter measures length. The open s_Corner is 200 long, so 0.25 is 50 along its first
// side. The closed s_Line goes out and back over the same diagonal, so 0.75 is halfway home at
// (50, 50).
INSTANTIATE_TEST_SUITE_P(
    Cases, PathCaseTest,
    testing::Values(PathCase{"Start", s_Corner, false, -1, 2, 0.0f, {0, 0}},
                    PathCase{"QuarterIsTheFirstMidpoint", s_Corner, false, -1, 2, 0.25f, {50, 0}},
                    PathCase{"OpenEnd", s_Corner, false, -1, 2, 1.0f, {100, 100}},
                    PathCase{"ClosedEndIsTheStart", s_Corner, true, -1, 3, 1.0f, {0, 0}},
                    PathCase{"BelowZero", s_Corner, false, -1, 2, -0.5f, {0, 0}},
                    PathCase{"AboveOne", s_Corner, false, -1, 2, 3.0f, {100, 100}},
                    PathCase{"TwoPointsClosed", s_Line, true, -1, 2, 0.75f, {50, 50}},
                    PathCase{"RemoveFirst", s_Corner, false, 0, 1, 0.0f, {100, 0}},
                    PathCase{"RemoveInnerJoins", s_Corner, false, 1, 1, 0.5f, {50, 50}},
                    PathCase{"RemoveLast", s_Corner, false, 2, 1, 1.0f, {100, 0}},
                    PathCase{"RemoveLastOfClosed", s_Corner, true, 2, 2, 0.25f, {50, 0}},
                    PathCase{"RemoveDownToOne", s_Line, true, 0, 0, 0.5f, {-1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathObjectTest, OpeningAClosedPathDropsTheClosingSegment)
{
    Build(s_Line, true);
    ASSERT_EQ(path.GetSegments().size(), 2u);
    // Compares addresses: the closing segment starts at the stored last point, not at a copy of
    // it.
    EXPECT_EQ(path.GetSegments().back().start, &path.GetPoints().back());
    path.SetClosed(false);
    EXPECT_EQ(path.GetSegments().size(), 1u);
    // Only the way out is left, one diagonal of a 100 x 100 square, about 141.42.
    EXPECT_NEAR(path.GetLength(), 100.0f * std::sqrt(2.0f), 0.01f);
}

TEST_F(PathObjectTest, HitsWithinThreeUnits)
{
    Build(s_Corner, false);
    EXPECT_TRUE(path.HitTest({50.0f, 2.0f}));
    EXPECT_FALSE(path.HitTest({50.0f, 4.0f}));
    // The offset leads from the asked point to the path, 0 - 2 = -2 in y. The nearest place is 50
    // of 200 along, hence 0.25.
    const CPathObject::SNearest nearest = path.FindNearest({50.0f, 2.0f});
    EXPECT_NEAR(nearest.t, 0.25f, 1e-3f);
    EXPECT_NEAR(nearest.offset.Y, -2.0f, 1e-3f);
}

TEST_F(PathObjectTest, APathWithoutSegmentsHasNoPointAndIsNeverHit)
{
    EXPECT_EQ(path.GetPointAt(0.5f), (CVector2{-1.0f, -1.0f}));
    AddStraight(path, {50.0f, 50.0f});
    // One anchor makes no segment, so even its exact place is not a hit.
    EXPECT_FALSE(path.HitTest({50.0f, 50.0f}));
    EXPECT_EQ(path.FindNearest({50.0f, 50.0f}).t, 0.0f);
}

TEST_F(PathObjectTest, CoincidentPointsGiveNumbers)
{
    // Closing three equal points gives a path of zero length, where dividing by the length would
    // yield NaN.
    Build({{30, 30}, {30, 30}, {30, 30}}, true);
    const CVector2 at = path.GetPointAt(0.5f);
    EXPECT_FALSE(std::isnan(at.X) || std::isnan(at.Y));
    EXPECT_NEAR(at.X, 30.0f, 1e-3f);
    const CPathObject::SNearest nearest = path.FindNearest({40.0f, 30.0f});
    EXPECT_FALSE(std::isnan(nearest.t));
    // About 1.41 from the point, so within the three units even though the path has no extent.
    EXPECT_TRUE(path.HitTest({31.0f, 31.0f}));
}

TEST_F(PathObjectTest, TheQuadBendsThePathWithoutSamplingAgain)
{
    Build(s_Corner, false);
    const float length = path.GetLength();
    // Only the quad moves, and the points are carried along: the start goes from x 0 to x 10.
    path.SetPosition({path.GetPosition().X + 10.0f, path.GetPosition().Y});
    EXPECT_NEAR(path.GetPointAt(0.0f).X, 10.0f, 1e-3f);
    EXPECT_EQ(path.GetLength(), length);
}

TEST_F(PathObjectTest, TheOutlineDrawsEveryChordAndAMarkerPerPoint)
{
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    Build(s_Line, false);
    path.Render(rendering.Renderer());
    // One segment of 16 chords and two markers of 4 lines each make 24 lines, so 48 vertices.
    EXPECT_EQ(rendering.Drawn().size(), 2u * (16 + 2 * 4)); // line vertices
}

// A clip with a path "b" that follows "a", and an image snapped to "b".
std::string PathClip()
{
    // Anchors are given in the 0 to 1 range of their path's quad. The quad of "b" covers 200 x
    // 100, so its four kept corners close into an outline 600 long. The image's k climbs by 0.4 a
    // second.
    return "<Clip w=\"200\" h=\"100\">"
           "<path id=\"a\" p=\"50 50\" py=\"-50 -50 50 -50 50 50 -50 50\"><p a=\"0 0\" p1=\"0 0\" p2=\"0 0\"/>"
           "<p a=\"1 0\" p1=\"1 0\" p2=\"1 0\"/></path>"
           "<path id=\"b\" path=\"a\" p=\"100 50\" py=\"-100 -50 100 -50 100 50 -100 50\" closed=\"1\">"
           "<p a=\"0 0\" p1=\"0 0\" p2=\"0 0\"/><p a=\"1 0\" p1=\"1 0\" p2=\"1 0\"/>"
           "<p a=\"1 1\" p1=\"1 1\" p2=\"1 1\"/><p a=\"0 1\" p1=\"0 1\" p2=\"0 1\"/><p a=\"2 2\"/></path>"
           "<image id=\"bug\" vis=\"true\" path=\"b\" snap=\"true\" at=\"1\">"
           "<kp t=\"0\" k=\"0\" c=\"-1\" itpl=\"true\"/><kp t=\"1000\" k=\"0.4\" c=\"-1\" itpl=\"true\"/>"
           "<kp t=\"2000\" k=\"0.8\" c=\"-1\"/></image></Clip>";
}

TEST(PathClipTest, ASnappedObjectTracksThePointOfItsParameter)
{
    test::CClipFixture fixture;
    ASSERT_TRUE(fixture.AddClip("paths", PathClip()));
    CClip clip(fixture.time);
    ASSERT_TRUE(clip.Load(IdString("paths")));
    const CPathObject* b = clip.FindPath(IdString("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetPoints().size(), 4u); // the anchor outside the quad is dropped
    EXPECT_EQ(b->GetSegments().size(), 4u);
    CClipObject& bug = *clip.FindObject(IdString("bug"));
    ASSERT_EQ(bug.GetPath(), b);
    for (const int32_t t : {0, 250, 1000, 1500})
    {
        clip.SetTime(t);
        const float k = bug.GetCurrentState().pathParameter;
        EXPECT_NEAR(k, static_cast<float>(t) * 0.0004f, 1e-4f) << t;
        // Asking the path with the object's own parameter keeps a wrong interpolation apart from a
        // wrong placement.
        const CVector2 on = b->GetPointAt(k);
        EXPECT_NEAR(bug.GetPosition().X, on.X, 1e-3f) << t;
        EXPECT_NEAR(bug.GetPosition().Y, on.Y, 1e-3f) << t;
    }
    // 0.6 of the square's outline: on its bottom edge (each sixteenth of a segment is taken as straight).
    EXPECT_NEAR(bug.GetPosition().X, 140.0f, 0.2f);
    // 0.6 * 600 = 360: 200 along the top, 100 down the right side and 60 back from x 200 give
    // (140, 100).
    EXPECT_NEAR(bug.GetPosition().Y, 100.0f, 0.05f);
    // Placing a snapped object puts it on the path.
    bug.SetPositionSnapped({190.0f, 40.0f});
    // The right edge at x 200 is the nearest, 10 away, so x moves onto it and y is kept.
    EXPECT_NEAR(bug.GetPosition().X, 200.0f, 0.05f);
    EXPECT_NEAR(bug.GetPosition().Y, 40.0f, 0.05f);
}

TEST(PathClipTest, ACopyFollowsItsOwnPaths)
{
    test::CClipFixture fixture;
    ASSERT_TRUE(fixture.AddClip("paths", PathClip()));
    auto source = std::make_unique<CClip>(fixture.time);
    ASSERT_TRUE(source->Load(IdString("paths")));
    const CClip copy(*source);
    // The source is destroyed before the copy is examined, so a link still leading into it would
    // dangle.
    source.reset();
    const CPathObject* a = copy.FindPath(IdString("a"));
    const CPathObject* b = copy.FindPath(IdString("b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->GetPath(), a);
    EXPECT_EQ(copy.FindObject(IdString("bug"))->GetPath(), b);
    // The copied segments must refer to the copy's own points, since they hold addresses.
    EXPECT_EQ(b->GetSegments().front().start, &b->GetPoints().front());
    EXPECT_NEAR(b->GetLength(), 600.0f, 0.05f);
}

} // namespace
} // namespace vx::anim
