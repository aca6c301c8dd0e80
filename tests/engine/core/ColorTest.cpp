/*
 * Checks colour multiplication, clamping, packing into ARGB and parsing from text. Components are
 * signed 16-bit values that may lie outside 0 to 255, and the cases pin down which operations
 * clamp them and which let them through.
 */
#include "vx/core/Color.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vx::core
{
namespace
{

TEST(ColorTest, DefaultIsOpaqueWhite)
{
    EXPECT_EQ(CColor(), CColor(255, 255, 255, 255));
}

TEST(ColorTest, FullWhiteTimesAnyComponentKeepsIt)
{
    // Rules out dividing by 256, which would turn 255 times 255 into 254.
    for (int16_t c = 0; c <= 255; ++c)
    {
        CColor color(c, c, c, c);
        color *= CColor(255, 255, 255, 255);
        EXPECT_EQ(color, CColor(c, c, c, c)) << "component " << c;
    }
}

TEST(ColorTest, HalfTimesHalfGivesQuarter)
{
    CColor color(128, 128, 128, 128);
    color *= CColor(128, 128, 128, 128);
    // 128 * 128 / 255 is 64.25, with the fraction dropped.
    EXPECT_EQ(color, CColor(64, 64, 64, 64));
}

// Components from data are not held to 0..255: their product is clamped, never wrapped through 16 bits.
TEST(ColorTest, ProductsOfOutOfRangeComponentsClampToFullRange)
{
    struct SCase
    {
        int16_t m_Left, m_Right, m_Expected;
    };
    // 300 * 300 is 90000, which would wrap to 24464 in 16 bits. 510 by 100 shows that only the
    // product is clamped: 51000 / 255 is 200, while clamping 510 first would give 100.
    const SCase cases[] = {
        {300, 300, 255}, {20000, 20000, 255}, {32767, 32767, 255}, {-32768, -32768, 255},
        {-300, 300, 0},  {-20000, 20000, 0},  {32767, -32768, 0},  {510, 100, 200},
    };
    for (const SCase& c : cases)
    {
        CColor color(c.m_Left, c.m_Left, c.m_Left, c.m_Left);
        color *= CColor(c.m_Right, c.m_Right, c.m_Right, c.m_Right);
        EXPECT_EQ(color, CColor(c.m_Expected, c.m_Expected, c.m_Expected, c.m_Expected))
            << c.m_Left << " x " << c.m_Right;
    }
}

TEST(ColorTest, ClampHoldsComponentsToFullRange)
{
    CColor color(-5, 300, 0, 255);
    color.Clamp();
    EXPECT_EQ(color, CColor(0, 255, 0, 255));
}

TEST(ColorTest, ArgbRoundTripsAndSpillsOutOfRangeComponents)
{
    EXPECT_EQ(CColor(255, 0, 0, 255).ToArgb(), 0xFFFF0000u);
    EXPECT_EQ(CColor::FromArgb(0x80102030u), CColor(0x10, 0x20, 0x30, 0x80));
    EXPECT_EQ(CColor::FromArgb(0x80102030u).ToArgb(), 0x80102030u);
    // Packing does not clamp: red 256 shifted by 16 bits carries into the alpha byte.
    EXPECT_EQ(CColor(256, 0, 0, 0).ToArgb(), 0x01000000u);
}

struct ParseCase
{
    const char* text;
    CColor expected;
};

// Found by GoogleTest through the type's namespace to name a case; a null text is a valid case and
// is printed as such.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << (c.text ? c.text : "(null)") << '"';
}

class ParseColorStringTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseColorStringTest, GivesDocumentedColor)
{
    EXPECT_EQ(ParseColorString(GetParam().text), GetParam().expected) << GetParam().text;
}

// After "#" the order is alpha, red, green, blue: missing parts are 255, prefixes choose hex or
// octal (010 is 8), and nothing is clamped. Without "#" the text is one signed number read as
// packed ARGB: 16711680 is 0x00FF0000, red with alpha 0, and trailing letters are ignored. Numbers
// below the signed range stop at 0x80000000, hence alpha 128.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseColorStringTest,
    testing::Values(ParseCase{"", CColor(0, 0, 0, 0)}, ParseCase{nullptr, CColor(0, 0, 0, 0)},
                    ParseCase{"#128", CColor(255, 255, 255, 128)},
                    ParseCase{"#255 0x10 010 255", CColor(16, 8, 255, 255)},
                    ParseCase{"#", CColor(255, 255, 255, 255)}, ParseCase{"#1 2 3 4", CColor(2, 3, 4, 1)},
                    ParseCase{"#300 -1", CColor(-1, 255, 255, 300)},
                    // Above the signed range: held to 0x7FFFFFFF, alpha 127 white.
                    ParseCase{"4278190080", CColor(255, 255, 255, 127)},
                    ParseCase{"-16777216", CColor(0, 0, 0, 255)},
                    ParseCase{"-99999999999", CColor(0, 0, 0, 128)},
                    ParseCase{"  16711680xyz", CColor(255, 0, 0, 0)}, ParseCase{"red", CColor(0, 0, 0, 0)}));

} // namespace
} // namespace vx::core
