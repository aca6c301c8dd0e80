/*
 * Checks how a path parameter is blended between two values: straight on an open path, the shorter
 * way round on a closed one, with inputs outside 0 to 1 brought into that range.
 */
#include "vx/anim/PathParameter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vx::anim
{
namespace
{

struct PathCase
{
    const char* name;
    float kp;
    float kq;
    float f;
    bool closed;
    float expected;
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.name;
}

class PathParameterTest : public testing::TestWithParam<PathCase>
{
};

TEST_P(PathParameterTest, Interpolates)
{
    const PathCase& c = GetParam();
    EXPECT_NEAR(InterpolatePathParameter(c.kp, c.kq, c.f, c.closed), c.expected, 1e-5f);
}

// From 0.9 to 0.1 on a closed path, forward is 0.2 and backward 0.8. Half of the forward way
// reaches 1.0, all of it 1.1, which wraps to 0.1. An input of exactly 1 is kept, not turned into
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathParameterTest,
    testing::Values(PathCase{"OpenGoesStraight", 0.9f, 0.1f, 0.5f, false, 0.5f},
                    PathCase{"ClosedGoesForwardThroughTheEnd", 0.9f, 0.1f, 0.5f, true, 1.0f},
                    PathCase{"ClosedArrivesWrapped", 0.9f, 0.1f, 1.0f, true, 0.1f},
                    PathCase{"ClosedGoesBackwardWhenShorter", 0.1f, 0.9f, 0.25f, true, 0.05f},
                    PathCase{"TiesGoBackward", 0.25f, 0.75f, 1.0f, true, 0.75f},
                    PathCase{"NegativeCountsFromTheEnd", -0.25f, -0.25f, 0.0f, false, 0.75f},
                    PathCase{"LargeLosesItsWholePart", 2.5f, 2.5f, 1.0f, false, 0.5f},
                    PathCase{"OneStaysOne", 1.0f, 1.0f, 0.0f, false, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx::anim
