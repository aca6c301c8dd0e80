/*
 * Converts text between UTF-8, UTF-16 and UTF-32 in both valid and broken form and compares the
 * result unit by unit. The functions named Ansi give the same results as the UTF-8 ones. Broken
 * input does not make a conversion fail: it turns into U+FFFD, and decoding goes on behind it.
 * DecodeUtf8 differs from the rest, as it writes into a buffer of the caller and has to respect
 * its capacity.
 */
#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace vx::misc;

TEST(TextConversionTest, Utf8AndUtf16RoundTrip)
{
    struct Case
    {
        std::string utf8;
        std::u16string wide;
    };
    const Case cases[] = {
        {"", u""},
        {"plain ascii", u"plain ascii"},
        {"caf\xC3\xA9", u"caf\x00E9"},
        {"\xE2\x82\xAC 5", u"\x20AC 5"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"}, // a non-BMP character is two units
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"}, // U+10FFFF, the last code point
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
        EXPECT_EQ(AnsiToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(WideToAnsi(c.wide), c.utf8) << c.utf8;
    }
}

TEST(TextConversionTest, InvalidUtf8BecomesReplacementCharacters)
{
    struct Case
    {
        const char* what;
        std::string utf8;
        std::u16string wide;
    };
    // The number of replacements follows how far a sequence could still have been valid. E2 82 is
    // a proper beginning that breaks off, so it gives one. C0 can never begin a character, so it
    // is replaced alone and the AF behind it is a stray byte with its own replacement. The same
    // rule gives three for the surrogate ED A0 80 and four for F4 90 80 80.
    const Case cases[] = {
        {"stray continuation byte", "a\x80z", u"a\xFFFDz"},
        {"lead byte without continuation", "\xC3z", u"\xFFFDz"},
        {"cut short by the end", "ab\xE2\x82", u"ab\xFFFD"},
        {"four-byte lead cut short", "\xF0\x9F\x98", u"\xFFFD"},
        {"overlong form", "\xC0\xAF", u"\xFFFD\xFFFD"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"invalid byte", "\xFF", u"\xFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.what;
}

TEST(TextConversionTest, CutShortSequenceAtTheEndOfAnUnterminatedBufferIsNotReadPast)
{
    // Exactly sized heap block: a read past its end is an address-sanitizer error.
    const char bytes[] = {'o', 'k', '\xF0', '\x9F'};
    const auto block = std::make_unique<char[]>(sizeof(bytes));
    std::copy(bytes, bytes + sizeof(bytes), block.get());

    // The length is passed explicitly as the block has no terminator. F0 9F is the start of a
    // four-byte character, so both bytes together give one replacement.
    EXPECT_EQ(Utf8ToWide(std::string_view(block.get(), sizeof(bytes))), u"ok\xFFFD");
}

TEST(TextConversionTest, UnpairedSurrogatesBecomeReplacementCharacters)
{
    EXPECT_EQ(WideToUtf8(u"a\xD800"), "a\xEF\xBF\xBD");
    EXPECT_EQ(WideToUtf8(u"\xDC00z"), "\xEF\xBF\xBDz");
    // The first D800 is followed by another high surrogate and is replaced alone. The second one
    // must still pair with DC00, giving U+10000.
    EXPECT_EQ(WideToUtf8(u"\xD800\xD800\xDC00"), "\xEF\xBF\xBD\xF0\x90\x80\x80");
}

TEST(TextConversionTest, Utf8ToAnsiKeepsValidTextAndRepairsInvalid)
{
    EXPECT_EQ(Utf8ToAnsi("label caf\xC3\xA9"), "label caf\xC3\xA9");
    EXPECT_EQ(Utf8ToAnsi("a\x80"), "a\xEF\xBF\xBD");
}

TEST(TextConversionTest, AssignAnsiToWideReplacesTheTarget)
{
    std::u16string target = u"old contents";
    AssignAnsiToWide(target, "new");
    EXPECT_EQ(target, u"new");
    EXPECT_EQ(AnsiToWideStatic("x\xC3\xA9"), u"x\x00E9");
}

TEST(TextConversionTest, Utf32ConvertsToBothEncodings)
{
    EXPECT_EQ(Utf32ToWide(U"a\U0001F600"), u"a\xD83D\xDE00");
    EXPECT_EQ(Utf32ToUtf8(U"a\U0001F600"), "a\xF0\x9F\x98\x80");
    // 0x110000 is one past the last code point. The string is built by count and value because a
    // literal cannot name such a character.
    EXPECT_EQ(Utf32ToWide(std::u32string(1, 0x110000)), u"\xFFFD");
}

TEST(TextConversionTest, DecodeUtf8GivesTerminatedCodePoints)
{
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";
    // A code point takes at least one byte, so the byte count plus one for the terminator is
    // enough: 7 bytes here give 3 code points. The filler value shows that the terminator was
    // really written.
    std::vector<char32_t> out(text.size() + 1, 0xDEAD);

    EXPECT_EQ(DecodeUtf8(text, out.data(), out.size()), 3u);
    EXPECT_EQ(std::u32string(out.data()), U"a\x00E9\U0001F600");
}

TEST(TextConversionTest, DecodeUtf8StopsAtZeroByteAndAtCapacity)
{
    char32_t out[4] = {0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD};
    // The explicit length of 5 keeps the zero byte inside the view. Decoding ends there and does
    // not reach "cd".
    EXPECT_EQ(DecodeUtf8(std::string_view("ab\0cd", 5), out, 4), 2u);
    EXPECT_EQ(out[2], 0u);

    char32_t small[3] = {0xDEAD, 0xDEAD, 0xDEAD};
    // The capacity includes the terminator, so 2 leaves room for one code point. The third element
    // must keep its filler.
    EXPECT_EQ(DecodeUtf8("abcdef", small, 2), 1u);
    EXPECT_EQ(small[1], 0u);
    EXPECT_EQ(small[2], 0xDEADu);

    // With no capacity not even a terminator is written, so the 'a' of the call before is still
    // there.
    EXPECT_EQ(DecodeUtf8("abc", small, 0), 0u);
    EXPECT_EQ(small[0], U'a');
}

} // namespace
