#include "vx/misc/FloatToInt.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST(FloatToInt, TruncatesTowardZeroAndHoldsToTheInt32Range)
{
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    const struct
    {
        float m_Value;
        int32_t m_Expected;
    } cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {2147483520.0f, 2147483520}, // the largest float below 2^31
        {2147483648.0f, Max},
        {-2147483648.0f, Min},
        {-3e9f, Min},
        {std::numeric_limits<float>::infinity(), Max},
        {-std::numeric_limits<float>::infinity(), Min},
        {std::numeric_limits<float>::quiet_NaN(), 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vx::misc::SaturateToInt32(c.m_Value, 7), c.m_Expected) << c.m_Value;
}

} // namespace
