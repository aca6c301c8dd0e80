/*
 * Checks ParseClampedInt32 with a table of texts: numbers outside int32_t are held to its nearest
 * limit, and texts without a number give no value.
 */
#include "vx/misc/ClampedDecimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string_view>

namespace vx::misc
{
namespace
{

struct ClampCase
{
    const char* name;
    std::string_view text;
    // Empty when the text holds no number, which keeps that case apart from a parsed 0.
    std::optional<int32_t> value;
};

// gtest finds this overload by argument lookup and prints the name in its messages.
void PrintTo(const ClampCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParseClampedInt32Test : public testing::TestWithParam<ClampCase>
{
};

TEST_P(ParseClampedInt32Test, HoldsTheValueToInt32)
{
    EXPECT_EQ(ParseClampedInt32(GetParam().text), GetParam().value);
}

constexpr int32_t s_Max = std::numeric_limits<int32_t>::max();
constexpr int32_t s_Min = std::numeric_limits<int32_t>::min();

// Leading blanks are skipped and parsing stops at the first non-digit, so " \t-17x" gives -17. The
// smallest int32_t is reached exactly by -2147483648, while -2147483649 lies one below and is
// clamped to it.
INSTANTIATE_TEST_SUITE_P(Texts, ParseClampedInt32Test,
                         testing::Values(ClampCase{"Plain", "42", 42}, ClampCase{"BlanksAndSign", " \t-17x", -17},
                                         ClampCase{"Plus", "+5", 5}, ClampCase{"AboveTheRange", "4278190080", s_Max},
                                         ClampCase{"FarAbove", "99999999999999999999999", s_Max},
                                         ClampCase{"Smallest", "-2147483648", s_Min},
                                         ClampCase{"BelowTheRange", "-2147483649", s_Min},
                                         ClampCase{"Empty", "", std::nullopt},
                                         ClampCase{"SignAlone", "-", std::nullopt},
                                         ClampCase{"Hash", "#255 0 0 0", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx::misc
