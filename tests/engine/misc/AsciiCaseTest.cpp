/*
 * Checks that EqualsIgnoringAsciiCase folds A-Z and a-z only, using a table of text pairs.
 * Differing lengths, non-letters and the UTF-8 bytes of accented letters must be compared exactly.
 */
#include "vx/misc/AsciiCase.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vx::test
{
namespace
{

TEST(miscAsciiCase, OnlyAsciiLettersCompareWithoutTheirCase)
{
    struct SCase
    {
        std::string_view a, b;
        bool equal;
    };
    const SCase cases[] = {
        {"value_changed", "Value_Changed", true},
        {"PRESSED", "pressed", true},
        {"", "", true},
        {"line", "line_selected", false},
        {"pressed", "pressef", false},
        // Neighbours 32 apart that are no letters, and letters of other scripts, keep their case.
        {"[", "{", false},
        {"@", "`", false},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", false},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9", true},
    };
    for (const SCase& c : cases)
    {
        // Each pair is tried both ways round, so folding or a length check applied to just one
        // argument shows up.
        EXPECT_EQ(misc::EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(misc::EqualsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

} // namespace
} // namespace vx::test
