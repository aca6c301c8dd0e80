/*
 * Checks the text forms of a colour: # and $ put alpha first, then red, green and blue, while a
 * bare number is one packed value with alpha in its top byte.
 */
#include "vx/core/Color.h"

#include <gtest/gtest.h>

namespace vx::core
{
namespace
{

struct ParseColorCase
{
    const char* text;
    CColor expected;
};

void PrintTo(const ParseColorCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ParseColorTest : public testing::TestWithParam<ParseColorCase>
{
};

TEST_P(ParseColorTest, ReadsTheAttributeForms)
{
    CColor color(1, 2, 3, 4);
    ParseColor(GetParam().text, color);
    EXPECT_EQ(color, GetParam().expected) << GetParam().text;
}

// After #, C prefixes count: 0x10 is 16 and 010 is octal 8. 4278190080 does not fit int32 and
// becomes 0x7fffffff, hence alpha 127 and 255 for the rest.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseColorTest,
    testing::Values(ParseColorCase{"#255 0x10 010 7", CColor(16, 8, 7, 255)},
                    ParseColorCase{"#128", CColor(1, 2, 3, 128)}, // missing components keep their values
                    ParseColorCase{"$ff 10 a0", CColor(16, 160, 3, 255)},
                    ParseColorCase{"$80 ff ff ff", CColor(255, 255, 255, 128)},
                    ParseColorCase{"-16777216", CColor(0, 0, 0, 255)},
                    ParseColorCase{"16711680", CColor(255, 0, 0, 0)},
                    ParseColorCase{"4278190080", CColor(255, 255, 255, 127)}, // held to int32
                    ParseColorCase{"", CColor(0, 0, 0, 0)}));

// Six characters leave "#10 20": alpha 10, red 20, and the default 255 for green and blue.
TEST(ParseColorTest, ReadsOnlyTheSliceItIsGiven)
{
    CColor color;
    ParseColor(std::string_view("#10 20 30 40", 6), color);
    EXPECT_EQ(color, CColor(20, 255, 255, 10));
}

} // namespace
} // namespace vx::core
