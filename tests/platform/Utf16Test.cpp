/*
 * Checks the UTF-8 and UTF-16 conversions in both directions, on valid and on malformed text.
 */
#include "platform/shell/Utf16.h"

#include <gtest/gtest.h>

namespace vx::platform
{
namespace
{

TEST(Utf16, RoundTripsEveryEncodingLength)
{
    // One character each of 1, 2, 3 and 4 bytes in UTF-8; the last is a surrogate pair in UTF-16.
    const std::u16string text = u"a\u00e9\u20ac\U0001F33E";
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\xBE";
    EXPECT_EQ(Utf16ToUtf8(text), utf8);
    EXPECT_EQ(Utf8ToUtf16(utf8), text);
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters)
{
    // Split literal: "\xFFb" would be read as a single hex escape.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");     // overlong '/'
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD"); // encoded surrogate
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");     // cut short
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

} // namespace
} // namespace vx::platform
