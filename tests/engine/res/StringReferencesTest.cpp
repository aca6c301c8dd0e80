/*
 * Checks how ExpandStringReferences replaces a "$" and a decimal id by the text that a lookup
 * function returns. Each case pairs an input with its expected result, and Lookup supplies the
 * strings.
 */
#include "vx/res/StringReferences.h"

#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <map>

namespace vx::res
{
namespace
{

const char16_t* Lookup(int32_t id)
{
    // Static, so the returned c_str() pointers stay valid after the call. Id 1 holds "$2" to show
    // that inserted text is not expanded again.
    static const std::map<int32_t, std::u16string> s_Strings = {{1, u"$2"}, {12, u"[12]"}, {13, u"[13]"}};
    const auto it = s_Strings.find(id);
    return it == s_Strings.end() ? u"<miss>" : it->second.c_str();
}

struct ExpandCase
{
    std::u16string input;
    std::u16string expected;
};

void PrintTo(const ExpandCase& c, std::ostream* os)
{
    *os << '"' << misc::ToUtf8(c.input) << '"';
}

class ExpandStringReferencesTest : public testing::TestWithParam<ExpandCase>
{
};

TEST_P(ExpandStringReferencesTest, ReplacesReferencesByTheirStrings)
{
    EXPECT_EQ(ExpandStringReferences(GetParam().input, &Lookup), GetParam().expected);
}

// 4294967308 is 2^32 + 12, so the id wraps to 12. In "$$$" the first two give one "$" and the lone
// last one stays.
INSTANTIATE_TEST_SUITE_P(Texts, ExpandStringReferencesTest,
                         testing::Values(ExpandCase{u"$12 ", u"[12] "}, ExpandCase{u"$$5", u"$5"},
                                         ExpandCase{u"a$", u"a$"}, ExpandCase{u"$a", u"$a"},
                                         ExpandCase{u"$0", u"$"}, ExpandCase{u"$12$13", u"[12][13]"},
                                         ExpandCase{u"$00012", u"[12]"}, ExpandCase{u"$4294967308", u"[12]"},
                                         ExpandCase{u"$$$", u"$$"}, ExpandCase{u"x$7y", u"x<miss>y"},
                                         ExpandCase{u"$1", u"$2"}, ExpandCase{u"\u00e9$12", u"\u00e9[12]"},
                                         ExpandCase{u"", u""}));

} // namespace
} // namespace vx::res
