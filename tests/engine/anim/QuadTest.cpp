/*
 * Checks the mapping between world points and a quad's (u, v) parameters in both directions, and
 * the scaling of a quad about its anchored sides. A quad is a pivot position, four corners
 * relative to it and an angle. Fixed cases use one upright box with easy numbers, while seeded
 * random quads cover slanted shapes by mapping a point out and back.
 */
#include "vx/anim/Quad.h"

#include <gtest/gtest.h>

#include <numbers>
#include <ostream>
#include <random>

namespace vx::anim
{
namespace
{

using core::CVector2;

// 20 x 10 around (50, 20).
const CQuad s_Box{{50.0f, 20.0f}, {{{-10.0f, -5.0f}, {10.0f, -5.0f}, {10.0f, 5.0f}, {-10.0f, 5.0f}}}, 0.0f};

void ExpectNear(const CVector2& actual, const CVector2& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

TEST(QuadTest, PointsNearACornerSnapToIt)
{
    // Measured linearly this point would be (0.0025, 0.005); the zero tolerance passes only when
    // it snaps to exactly (0, 0).
    ExpectNear(QuadPointToParams(s_Box, {40.05f, 15.05f}), {0.0f, 0.0f}, 0.0f);
    ExpectNear(QuadPointToParams(s_Box, {59.95f, 24.95f}), {1.0f, 1.0f}, 0.0f);
    // 0.2 away from the corner is measured.
    ExpectNear(QuadPointToParams(s_Box, {40.2f, 15.0f}), {0.01f, 0.0f});
}

TEST(QuadTest, ARectangleMapsLinearlyAndOutsidePointsLeaveZeroToOne)
{
    // From the corner (40, 15) the point is 5 of 20 across and 7 of 10 down.
    ExpectNear(QuadPointToParams(s_Box, {45.0f, 22.0f}), {0.25f, 0.7f});
    ExpectNear(QuadPointToParams(s_Box, {36.0f, 20.0f}), {-0.2f, 0.5f});
    ExpectNear(QuadParamsToPoint(s_Box, {0.25f, 0.7f}), {45.0f, 22.0f});
    // A turned rectangle maps in its own axes.
    CQuad turned = s_Box;
    turned.angle = std::numbers::pi_v<float> / 2;
    // After the quarter turn, 5 below the pivot is 5 along the box's own x axis, so u = 15 / 20.
    ExpectNear(QuadPointToParams(turned, {50.0f, 25.0f}), {0.75f, 0.5f});
}

// Random convex quads, among them trapezoids whose top and bottom or whose sides are parallel: the point of
// (u, v) maps back to (u, v).
TEST(QuadTest, ParamsRoundTripThroughConvexQuads)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> jitter(-6.0f, 6.0f);
    // Kept off 0 and 1 so that no point comes close enough to a corner to snap, which would spoil
    // the round trip.
    std::uniform_real_distribution<float> param(0.02f, 0.98f);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    for (int i = 0; i < 300; ++i)
    {
        CQuad quad{{jitter(random) * 10, jitter(random) * 10},
                   {{{-20.0f, -12.0f}, {20.0f, -12.0f}, {20.0f, 12.0f}, {-20.0f, 12.0f}}},
                   angle(random)};
        const int shape = i % 3; // 0: free, 1: top and bottom parallel, 2: sides parallel
        for (CVector2& corner : quad.corners)
        {
            // Before the turn, untouched x values keep the sides vertical and untouched y values
            // keep top and bottom level; shape 0 moves both.
            if (shape != 2)
                corner.X += jitter(random);
            if (shape != 1)
                corner.Y += jitter(random);
        }
        const CVector2 uv{param(random), param(random)};
        const CVector2 back = QuadPointToParams(quad, QuadParamsToPoint(quad, uv));
        ASSERT_NEAR(back.X, uv.X, 1e-3f) << "quad " << i;
        ASSERT_NEAR(back.Y, uv.Y, 1e-3f) << "quad " << i;
    }
}

struct ResizeCase
{
    const char* name;
    uint32_t anchors;
    CVector2 topLeft; // world, after scaling by (2, 3)
    CVector2 bottomRight;
};

void PrintTo(const ResizeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResizeQuadTest : public testing::TestWithParam<ResizeCase>
{
};

TEST_P(ResizeQuadTest, HoldsTheAnchoredSidesAndThePivotInPlace)
{
    CQuad quad = s_Box;
    ResizeQuad(quad, GetParam().anchors, 2.0f, 3.0f);
    const graphics::CQuad world = GetQuadCorners(quad);
    ExpectNear(world[0], GetParam().topLeft);
    ExpectNear(world[2], GetParam().bottomRight);
    // The pivot stays at the box's centre.
    ExpectNear(quad.position, {(GetParam().topLeft.X + GetParam().bottomRight.X) / 2,
                               (GetParam().topLeft.Y + GetParam().bottomRight.Y) / 2});
}

using namespace QuadAnchor;
// Scaling makes 20 x 10 into 40 x 30. With left and top held it covers 40 to 80 and 15 to 45; held
// at the centre, 50 -/+ 20 and 20 -/+ 15. Without an anchor the box does not scale.
INSTANTIATE_TEST_SUITE_P(Anchors, ResizeQuadTest,
                         testing::Values(ResizeCase{"None", 0, {40.0f, 15.0f}, {60.0f, 25.0f}},
                                         ResizeCase{"LeftTop", Left | Top, {40.0f, 15.0f}, {80.0f, 45.0f}},
                                         ResizeCase{"Centre", CentreX | CentreY, {30.0f, 5.0f}, {70.0f, 35.0f}},
                                         ResizeCase{"RightBottom", Right | Bottom, {20.0f, -5.0f}, {60.0f, 25.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx::anim
