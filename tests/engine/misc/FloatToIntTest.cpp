/*
 * Pins the conversions from float and from 64-bit integers at the edges of their target types.
 * Fractions are cut toward zero, values out of range stop at the nearest bound, and NaN yields the
 * fallback passed as the second argument.
 */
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
    // The 7 comes back only for NaN, which has no nearest bound; the infinities still go to Max or
    // Min.
    for (const auto& c : cases)
        EXPECT_EQ(vx::misc::SaturateToInt32(c.m_Value, 7), c.m_Expected) << c.m_Value;
}

TEST(FloatToInt, UnsignedAndSixteenBitFormsHoldToTheirRanges)
{
    constexpr float Inf = std::numeric_limits<float>::infinity();
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    // One input is checked against three ranges: 65536 fits uint32_t, stops at 32767 for int16_t
    // and at 65535 for uint16_t.
    const struct
    {
        float m_Value;
        uint32_t m_UInt32;
        int16_t m_Int16;
        uint16_t m_UInt16;
    } cases[] = {
        {2.9f, 2, 2, 2},
        {-0.9f, 0, 0, 0}, // truncates to zero before any bound applies
        {-1.0f, 0, -1, 0},
        {32767.5f, 32767, 32767, 32767},
        {32768.0f, 32768, 32767, 32768},
        {-32769.0f, 0, -32768, 0},
        {65536.0f, 65536, 32767, 65535},
        {4294967296.0f, 4294967295u, 32767, 65535},
        {3e9f, 3000000000u, 32767, 65535},
        {Inf, 4294967295u, 32767, 65535},
        {-Inf, 0, -32768, 0},
        {NaN, 7, 7, 7},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(vx::misc::SaturateToUInt32(c.m_Value, 7), c.m_UInt32) << c.m_Value;
        EXPECT_EQ(vx::misc::SaturateToInt16(c.m_Value, 7), c.m_Int16) << c.m_Value;
        EXPECT_EQ(vx::misc::SaturateToUInt16(c.m_Value, 7), c.m_UInt16) << c.m_Value;
    }
}

TEST(FloatToInt, WideIntegersHoldToTheInt32Range)
{
    // The first operand makes the sum 64 bits wide, so it reaches 4000000000 without overflow
    // before it is held to the maximum. The next value lies one below the minimum.
    EXPECT_EQ(vx::misc::SaturateToInt32(int64_t{2000000000} + 2000000000), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(vx::misc::SaturateToInt32(int64_t{-2147483649}), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(vx::misc::SaturateToInt32(int64_t{-5}), -5);
}

} // namespace
