/*
 * Checks the clipping, transform and stack handling of the render context on its own, without a
 * renderer or device. The helpers intersect rectangles or rotated squares into a context, send
 * triangles through TransformAndClip and hand back the surviving vertices. The tests compare these
 * with exact corners, with areas or with a brute-force count of sample points. Clips add up within
 * a context, so a test that needs a clean start makes a new one.
 */
#include "vx/graphics/RenderContext.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace vx::graphics
{
namespace
{

// A rectangle's four corners in drawing order (clockwise on screen).
void ClipRect(CRenderContext& context, float left, float top, float right, float bottom)
{
    context.IntersectClip({left, top}, {right, top}, {right, bottom}, {left, bottom});
}

// Two triangles that share the diagonal from top right to bottom left. The texture coordinates run
// from 0 to 1 across the rectangle, so an interpolated u or v shows where a cut fell.
std::vector<CVertex> Quad(float left, float top, float right, float bottom)
{
    const auto v = [](float x, float y, float u, float w)
    {
        CVertex vertex;
        vertex.x = x;
        vertex.y = y;
        vertex.u = u;
        vertex.v = w;
        return vertex;
    };
    return {v(left, top, 0, 0),  v(right, top, 1, 0),    v(left, bottom, 0, 1),
            v(right, top, 1, 0), v(right, bottom, 1, 1), v(left, bottom, 0, 1)};
}

// Runs TransformAndClip with room for every clipped triangle; positions come back unshifted.
std::vector<CVertex> TransformAndClipAll(CRenderContext& context, const std::vector<CVertex>& input)
{
    // TransformAndClip works in place, so the buffer must have its full capacity before the call
    // and is cut to the returned count afterwards. A Quad gives 6 / 3 = 2 triangles' worth of
    // room. The minimum of 1 is for a two-vertex line, where 2 / 3 would leave no room.
    std::vector<CVertex> buffer = input;
    const uint32_t capacity = static_cast<uint32_t>(std::max<size_t>(input.size() / 3, 1)) *
                              CRenderContext::MaxClippedVerticesPerTriangle;
    buffer.resize(capacity);
    uint32_t count = static_cast<uint32_t>(input.size());
    context.TransformAndClip(buffer.data(), count, false, capacity);
    buffer.resize(count);
    // Undoes the half-pixel shift of TransformAndClip, so that results can be compared in the
    // coordinates the clip and the input were given in.
    for (CVertex& v : buffer)
    {
        v.x += 0.5f;
        v.y += 0.5f;
    }
    return buffer;
}

// Half the absolute cross product of two sides, so the winding of the triangle does not matter.
float TriangleArea(const CVertex* t)
{
    return 0.5f * std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
}

// Adds up whole triangles and gives 0 for an empty list. The sum equals the covered area only if
// the triangles do not overlap.
float Area(const std::vector<CVertex>& triangles)
{
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        area += TriangleArea(&triangles[i]);
    }
    return area;
}

TEST(RenderContextTest, RectangleClipCases)
{
    struct Case
    {
        const char* name;
        std::function<void(CRenderContext&)> clip;
        std::vector<CVertex> input;
        std::function<void(const std::vector<CVertex>& input, const std::vector<CVertex>& output)> check;
    };
    // Exact comparison is possible because the whole-number corners survive the half-pixel shift
    // and its reversal without rounding.
    const auto unchanged = [](const std::vector<CVertex>& in, const std::vector<CVertex>& out)
    {
        ASSERT_EQ(out.size(), in.size());
        for (size_t i = 0; i < in.size(); ++i)
        {
            EXPECT_EQ(out[i].x, in[i].x);
            EXPECT_EQ(out[i].y, in[i].y);
        }
    };
    const auto nothing = [](const std::vector<CVertex>&, const std::vector<CVertex>& out)
    { EXPECT_TRUE(out.empty()); };
    const auto rect = [](CRenderContext& c) { ClipRect(c, 0, 0, 100, 50); };
    const Case cases[] = {
        {"inside stays", rect, Quad(10, 10, 20, 20), unchanged},
        {"on the left edge counts as inside", rect, Quad(0, 10, 20, 20), unchanged},
        {"left of the clip goes", rect, Quad(-30, 10, -10, 20), nothing},
        {"touching the left edge from outside goes", rect, Quad(-30, 10, 0, 20), nothing},
        {"straddling x = 100 is cut there", rect, Quad(90, 10, 110, 20),
         [](const std::vector<CVertex>&, const std::vector<CVertex>& out)
         {
             // The quad is 20 wide and 10 high, and the cut at x = 100 keeps its left half. That
             // leaves an area of 10 * 10 = 100, and u at the cut is (100 - 90) / 20 = 0.5.
             ASSERT_FALSE(out.empty());
             float maxX = 0;
             for (const CVertex& v : out)
             {
                 maxX = std::max(maxX, v.x);
                 EXPECT_GE(v.x, 90.0f);
                 EXPECT_LE(v.u, 0.5f + 1e-4f);
             }
             EXPECT_FLOAT_EQ(maxX, 100.0f);
             EXPECT_NEAR(Area(out), 100.0f, 1e-3f);
         }},
        {"two disjoint rectangles leave nothing",
         [](CRenderContext& c)
         {
             // The input quad covers both rectangles, so output would appear if either of the two
             // clips were ignored.
             ClipRect(c, 0, 0, 10, 10);
             ClipRect(c, 20, 20, 30, 30);
         },
         Quad(0, 0, 40, 40), nothing},
        {"thinner than half a pixel clips all", [](CRenderContext& c) { ClipRect(c, 0, 0, 100, 0.4f); },
         Quad(0, 0, 40, 40), nothing},
        {"a line across the clip is one shorter segment", rect,
         []
         {
             // Two vertices are handled as a line. It runs from x = 50 to x = 150 at a constant
             // height, so only its far end moves, to the clip edge at 100.
             std::vector<CVertex> line(2);
             line[0].x = 50;
             line[0].y = 25;
             line[1].x = 150;
             line[1].y = 25;
             return line;
         }(),
         [](const std::vector<CVertex>&, const std::vector<CVertex>& out)
         {
             ASSERT_EQ(out.size(), 2u);
             EXPECT_FLOAT_EQ(out[0].x, 50.0f);
             EXPECT_FLOAT_EQ(out[1].x, 100.0f);
             EXPECT_FLOAT_EQ(out[1].y, 25.0f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRenderContext context;
        c.clip(context);
        c.check(c.input, TransformAndClipAll(context, c.input));
    }
}

// The second rectangle does not meet the first, so their intersection is empty. That has to stay
// distinct from having no clip, or the quad would come back whole. Popping brings back the 10 by
// 10 clip, which contains the 5 by 5 quad, so its six vertices return.
TEST(RenderContextTest, AnEmptyClipDrawsNothingUntilPopped)
{
    CRenderContext context;
    ClipRect(context, 0, 0, 10, 10);
    context.PushState();
    ClipRect(context, 20, 20, 30, 30);
    EXPECT_TRUE(TransformAndClipAll(context, Quad(0, 0, 5, 5)).empty());
    context.PopState();
    EXPECT_EQ(TransformAndClipAll(context, Quad(0, 0, 5, 5)).size(), 6u);
}

// The state saved by the push had no clip, so the pop must remove the clip and not merely widen
// it.
TEST(RenderContextTest, PoppingAfterAFirstClipLeavesNoClip)
{
    CRenderContext context;
    context.PushState();
    ClipRect(context, 0, 0, 10, 10);
    EXPECT_TRUE(context.HasClip());
    context.PopState();
    EXPECT_FALSE(context.HasClip());
}

// The vertices start at the origin, so x becomes (0 + 10) * 2 - 0.5 = 19.5 and y becomes (0 + 20)
// * 3 - 0.5 = 59.5. Scaling before moving would give x = 9.5, so the numbers also fix the order.
// Without a clip the triangle is not split, and a capacity of 3 is enough.
TEST(RenderContextTest, TransformAndClipMapsThroughTransformThenScreenAndShiftsHalfAPixel)
{
    CRenderContext context;
    core::CMatrix3 screen;
    screen.SetScale(2, 3);
    context.SetScreenMatrix(screen);
    core::CMatrix3 move;
    move.SetTranslation(10, 20);
    context.SetTransform(move);
    std::vector<CVertex> vertices(3);
    uint32_t count = 3;
    context.TransformAndClip(vertices.data(), count, false, 3);
    EXPECT_FLOAT_EQ(vertices[0].x, 19.5f);
    EXPECT_FLOAT_EQ(vertices[0].y, 59.5f);
}

// A point is inside when it lies on the same side of every edge. Only the agreement of the signs
// counts, so either winding works. A point on an edge line gives 0, which neither sets nor
// contradicts the sign.
bool InsideConvex(const CClipPolygon& polygon, float x, float y)
{
    int sign = 0;
    for (int i = 0; i < polygon.Count(); ++i)
    {
        const CClipPoint& a = polygon.m_Points[i];
        const CClipPoint& b = polygon.m_Points[(i + 1) % polygon.Count()];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign)
        {
            return false;
        }
        sign = s ? s : sign;
    }
    return true;
}

// The smallest distance of a point to the polygon's edge lines, negative outside.
float DistanceInside(const CClipPolygon& polygon, float x, float y)
{
    const CClipPoint* p = polygon.m_Points;
    // The turn at the first three points gives the polygon's winding, which decides the sign of
    // the distances below. The polygon therefore needs at least three points, and these three must
    // not lie on one line.
    const float orientation = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    float smallest = 1e9f;
    for (int i = 0; i < polygon.Count(); ++i)
    {
        const CClipPoint& a = p[i];
        const CClipPoint& b = p[(i + 1) % polygon.Count()];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        // Dividing the cross product by the edge length turns it into a distance in pixels.
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        smallest = std::min(smallest, (orientation > 0 ? cross : -cross) / length);
    }
    return smallest;
}

// Accepts either winding and counts points on an edge as inside.
bool InsideTriangle(const CVertex* t, float x, float y)
{
    const auto edge = [](const CVertex& a, const CVertex& b, float px, float py)
    { return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x); };
    const float e0 = edge(t[0], t[1], x, y);
    const float e1 = edge(t[1], t[2], x, y);
    const float e2 = edge(t[2], t[0], x, y);
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

// The square is turned about its own centre first and then moved to cx, cy, because the left
// factor of the product applies first. Its corners go through the transform current at the time of
// the call, so popping the transform afterwards leaves the clip where it is.
void RotatedSquareClip(CRenderContext& context, float cx, float cy, float half, float angle)
{
    core::CMatrix3 rotation;
    rotation.SetRotation(angle);
    core::CMatrix3 move;
    move.SetTranslation(cx, cy);
    context.PushTransform();
    context.SetTransform(rotation * move);
    ClipRect(context, -half, -half, half, half);
    context.PopTransform();
}

TEST(RenderContextTest, RandomTrianglesMatchABruteForcePixelGrid)
{
    // The fixed seed makes a failing round repeatable. The two squares have centres less than 3
    // pixels apart, so they overlap at whatever angles are drawn.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0.0f, 64.0f);
    std::uniform_real_distribution<float> angle(0.0f, std::numbers::pi_v<float>);
    int partlyClipped = 0;
    for (int round = 0; round < 60; ++round)
    {
        CRenderContext context;
        RotatedSquareClip(context, 32, 32, 20, angle(random));
        RotatedSquareClip(context, 30, 34, 18, angle(random));
        const CClipPolygon clip = context.GetClip();
        std::vector<CVertex> triangle(3);
        for (CVertex& v : triangle)
        {
            v.x = coordinate(random);
            v.y = coordinate(random);
        }
        const std::vector<CVertex> out = TransformAndClipAll(context, triangle);
        // Area on a grid of quarter-pixel cells.
        float expected = 0;
        // Starting at 0.125 puts each sample in the centre of its cell, with 64 / 0.25 = 256
        // samples along each axis.
        for (float y = 0.125f; y < 64; y += 0.25f)
        {
            for (float x = 0.125f; x < 64; x += 0.25f)
            {
                if (InsideConvex(clip, x, y) && InsideTriangle(triangle.data(), x, y))
                {
                    // One cell covers 0.25 * 0.25 = 0.0625 square pixels.
                    expected += 0.0625f;
                }
            }
        }
        // The grid is only an estimate, so the tolerance has a fixed and a relative part: an
        // expected area of 400 allows 2 + 8 = 10.
        EXPECT_NEAR(Area(out), expected, 2.0f + expected * 0.02f) << "round " << round;
        // More than three vertices means that the clip cut the triangle into several. Counting
        // these rounds guards against a run in which nearly all triangles lie wholly inside or
        // outside.
        partlyClipped += expected > 10 && out.size() > 3;
        for (const CVertex& v : out)
        {
            // The area alone could hide a stray vertex, so each one must also lie within the clip,
            // with a quarter pixel of slack.
            EXPECT_GT(DistanceInside(clip, v.x, v.y), -0.25f) << "round " << round;
        }
    }
    EXPECT_GT(partlyClipped, 20) << "the cases must exercise the clipper";
}

// Forty pushes overfill at least one stack, and 200 pops go well past what was pushed. The log is
// cleared in between so that the second count sees only messages from the pops. The colour set at
// the start must survive both, and a push and pop afterwards must still save and restore it.
TEST(RenderContextTest, StacksRefuseToGrowPastTheirSizeOrShrinkPastTheirFirstEntry)
{
    test::CLogCapture log;
    CRenderContext context;
    context.SetColor(core::CColor(1, 2, 3, 4));
    for (int i = 0; i < 40; ++i)
    {
        context.PushState();
        context.PushTransform();
        context.PushColor();
        context.PushBlendMode();
    }
    EXPECT_GT(log.CountContaining("stack full"), 0u);
    log.Clear();
    for (int i = 0; i < 200; ++i)
    {
        context.PopState();
        context.PopTransform();
        context.PopColor();
        context.PopBlendMode();
    }
    EXPECT_GT(log.CountContaining("below its first entry"), 0u);
    EXPECT_EQ(context.GetColor(), core::CColor(1, 2, 3, 4));
    context.PushState();
    context.SetColor(core::CColor(9, 9, 9, 9));
    context.PopState();
    EXPECT_EQ(context.GetColor(), core::CColor(1, 2, 3, 4));
}

// Each level turns the square by a further pi / 32 and shrinks it by one pixel, which leaves a
// clip of more than 16 corners. The large triangle must then be cut, yet stay within the vertex
// limit that TransformAndClipAll sizes its buffer by.
TEST(RenderContextTest, EightNestedRotatedClipsStayInBounds)
{
    CRenderContext context;
    for (int level = 0; level < 8; ++level)
    {
        context.PushState();
        RotatedSquareClip(context, 128, 128, 100.0f - level, level * std::numbers::pi_v<float> / 32);
    }
    EXPECT_GT(context.GetClip().Count(), 16);
    std::vector<CVertex> triangle(3);
    triangle[0].x = 0;
    triangle[0].y = 0;
    triangle[1].x = 256;
    triangle[1].y = 10;
    triangle[2].x = 120;
    triangle[2].y = 256;
    const std::vector<CVertex> out = TransformAndClipAll(context, triangle);
    EXPECT_LE(out.size(), CRenderContext::MaxClippedVerticesPerTriangle);
    EXPECT_GT(out.size(), 3u);
}

// Eight squares turned in steps of pi / 16 spread over a quarter turn, after which a square
// repeats, and leave a polygon of 8 * 4 = 32 corners. A square turned by half a step would cut off
// four of them and put two in place of each, giving 36. Both such attempts must leave the clip as
// it was, with one message between them.
TEST(RenderContextTest, AClipNeedingMoreThan32PointsKeepsThePreviousClipAndLogsOnce)
{
    test::CLogCapture log;
    CRenderContext context;
    for (int i = 0; i < 8; ++i)
    {
        RotatedSquareClip(context, 128, 128, 100, i * std::numbers::pi_v<float> / 16);
    }
    ASSERT_EQ(context.GetClip().Count(), 32);
    const CClipPolygon before = context.GetClip();
    RotatedSquareClip(context, 128, 128, 100, std::numbers::pi_v<float> / 32);
    RotatedSquareClip(context, 128, 128, 100, 3 * std::numbers::pi_v<float> / 32);
    EXPECT_EQ(context.GetClip().Count(), 32);
    EXPECT_EQ(context.GetClip().m_Points[5].x, before.m_Points[5].x);
    EXPECT_EQ(log.CountContaining("exceeds 32 points"), 1u);
}

// The buffer holds exactly 12 vertices, six of them input, while the two triangles need more once
// a 32-point clip has cut them. The output must stop at the capacity and still consist of whole
// triangles, hence the check that the count divides by 3.
TEST(RenderContextTest, ClippedTrianglesNeverPassTheCallersCapacity)
{
    test::CLogCapture log;
    CRenderContext context;
    for (int i = 0; i < 8; ++i)
    {
        RotatedSquareClip(context, 128, 128, 100, i * std::numbers::pi_v<float> / 16);
    }
    std::vector<CVertex> vertices(12);
    const float corners[][2] = {{0, 0}, {256, 0}, {128, 300}, {0, 256}, {256, 256}, {128, -40}};
    for (int i = 0; i < 6; ++i)
    {
        vertices[i].x = corners[i][0];
        vertices[i].y = corners[i][1];
    }
    uint32_t count = 6;
    context.TransformAndClip(vertices.data(), count, false, 12);
    EXPECT_LE(count, 12u);
    EXPECT_EQ(count % 3, 0u);
    EXPECT_EQ(log.CountContaining("exceed the vertex buffer"), 1u);
}

} // namespace
} // namespace vx::graphics
