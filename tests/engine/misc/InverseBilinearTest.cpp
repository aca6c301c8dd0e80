#include "vx/misc/InverseBilinear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace vx::misc
{
namespace
{

// The functions take any point type with X and Y.
struct SPoint
{
    float X;
    float Y;
};

struct ProjectionCase
{
    const char* name;
    SPoint l1, l2, p;
    SPoint foot;
};

void PrintTo(const ProjectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProjectPointOnLineTest : public testing::TestWithParam<ProjectionCase>
{
};

TEST_P(ProjectPointOnLineTest, GivesTheFootOfThePerpendicular)
{
    const ProjectionCase& c = GetParam();
    const SPoint foot = ProjectPointOnLine(c.l1, c.l2, c.p);
    EXPECT_NEAR(foot.X, c.foot.X, 1e-4f);
    EXPECT_NEAR(foot.Y, c.foot.Y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProjectPointOnLineTest,
    testing::Values(ProjectionCase{"Vertical", {3, 0}, {3, 10}, {7, 4}, {3, 4}},
                    ProjectionCase{"NearlyVertical", {3, 0}, {3.0005f, 10}, {7, 4}, {3, 4}},
                    ProjectionCase{"Horizontal", {0, -2}, {10, -2}, {4, 5}, {4, -2}},
                    ProjectionCase{"Diagonal", {0, 0}, {1, 1}, {2, 0}, {1, 1}},
                    ProjectionCase{"SlopedAndOffset", {0, 1}, {2, 2}, {3, -1}, {1.6f, 1.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InverseBilinearTest, ATrapezoidWithParallelTopAndBottomSolvesTheLinearCase)
{
    // Top and bottom are parallel, the sides are not: u grows from the slanted left side to the right one.
    const SPoint a{0, 0}, b{10, 0}, c{-5, 10}, d{15, 10};
    EXPECT_NEAR(InverseBilinear(a, b, c, d, SPoint{5, 5}), 0.5f, 1e-5f);
    EXPECT_NEAR(InverseBilinear(a, b, c, d, SPoint{0, 5}), 1.0f / 6, 1e-5f);
    EXPECT_NEAR(InverseBilinear(a, b, c, d, SPoint{-6, 5}), -3.5f / 15, 1e-5f);
}

TEST(InverseBilinearTest, ANegativeDiscriminantGivesANumber)
{
    // Right of this skewed quad no line E(t)-F(t) passes through the point: b^2 - 4ac < 0.
    const float t = InverseBilinear(SPoint{0, 0}, SPoint{10, 0}, SPoint{10, 10}, SPoint{0, 8}, SPoint{20, 5});
    EXPECT_FALSE(std::isnan(t));
}

TEST(InverseBilinearTest, EdgesOnOneLineHaveNoWidth)
{
    const SPoint a{0, -5}, c{0, 5};
    EXPECT_EQ(InverseBilinear(a, a, c, c, SPoint{0, 1}), 0.0f);
}

} // namespace
} // namespace vx::misc
