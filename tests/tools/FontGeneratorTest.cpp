/*
 * Checks font generation from range text to finished output. Options turns a character list into
 * code points, GenerateFont fills an SFontGenOutput with PNG bytes and geometry text, and the
 * tests search that text directly instead of parsing it as XML. The kerning test decodes the
 * written pairs with DecodeUtf8 and compares them with what GetKerning reports for the same font
 * and size.
 */
#include "vxfontgen/FontGenerator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx::tools
{
namespace
{

// A bad list is reported through EXPECT and the options are still returned, so the calling test
// runs on.
SFontGenOptions Options(int size, const std::string& chars)
{
    SFontGenOptions options;
    options.m_FontPath = VX_DEJAVU_SANS;
    options.m_SizePx = size;
    std::string error;
    EXPECT_TRUE(ParseCharRanges(chars, options.m_Codes, error)) << error;
    return options;
}

// Moves the offset past the character it reads. It handles one to three bytes, so the text must be
// well formed and below U+10000. For C3 A9 the second branch gives (0x03 << 6) | 0x29 = 0xE9.
uint32_t DecodeUtf8(const std::string& text, size_t& at)
{
    const auto byte = [&](size_t i) { return uint32_t(uint8_t(text[at + i])); };
    uint32_t code = 0;
    if (byte(0) < 0x80)
        code = byte(0), at += 1;
    else if (byte(0) < 0xE0)
        code = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F), at += 2;
    else
        code = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F), at += 3;
    return code;
}

TEST(vxfontgen, ParsesRangesAndRefusesMalformedOnes)
{
    std::vector<uint32_t> codes;
    std::string error;
    ASSERT_TRUE(ParseCharRanges("U+0041-U+0043,U+0042,u+20", codes, error));
    EXPECT_EQ(codes, (std::vector<uint32_t>{0x20, 0x41, 0x42, 0x43}));
    // In turn: empty, reversed, no U+ prefix, a digit that is not hexadecimal, no end, and one
    // past the last code point U+10FFFF.
    for (const char* bad : {"", "U+0043-U+0041", "0041", "U+00G1", "U+0041-", "U+110000"})
        EXPECT_FALSE(ParseCharRanges(bad, codes, error)) << bad;
}

TEST(vxfontgen, TwoRunsGiveIdenticalBytes)
{
    const SFontGenOptions options = Options(16, "U+0020-U+007E");
    SFontGenOutput first, second;
    std::string error;
    ASSERT_TRUE(GenerateFont(options, first, error)) << error;
    ASSERT_TRUE(GenerateFont(options, second, error)) << error;
    EXPECT_EQ(first.m_Png, second.m_Png);
    EXPECT_EQ(first.m_Geometry, second.m_Geometry);
    ASSERT_GT(first.m_Png.size(), 8u);
    EXPECT_EQ(first.m_Png[1], 'P');
}

TEST(vxfontgen, WrittenPairsEqualFreeTypeKerning)
{
    const SFontGenOptions options = Options(24, "U+0020-U+007E");
    SFontGenOutput out;
    std::string error;
    ASSERT_TRUE(GenerateFont(options, out, error)) << error;

    const std::string prefix = "<Pair Chars=\"", middle = "\" Value=\"";
    int pairs = 0;
    bool sawTo = false;
    for (size_t at = out.m_Geometry.find(prefix); at != std::string::npos;
         at = out.m_Geometry.find(prefix, at))
    {
        at += prefix.size();
        const size_t valueAt = out.m_Geometry.find(middle, at);
        std::string chars = out.m_Geometry.substr(at, valueAt - at);
        const int value = std::stoi(out.m_Geometry.substr(valueAt + middle.size()));
        // The inner position hides the outer one, which the scan over the pairs still needs
        // afterwards.
        for (const auto& [entity, c] :
             {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
            for (size_t at = chars.find(entity); at != std::string::npos; at = chars.find(entity))
                chars.replace(at, std::strlen(entity), c);
        size_t unit = 0;
        const uint32_t left = DecodeUtf8(chars, unit);
        const uint32_t right = DecodeUtf8(chars, unit);
        ASSERT_EQ(unit, chars.size()) << chars;
        int expected = 0;
        ASSERT_TRUE(GetKerning(options.m_FontPath, 24, left, right, expected));
        EXPECT_EQ(value, expected) << chars;
        // Pairs with zero kerning are not written, and neither are pairs with a space on the
        // right.
        EXPECT_NE(expected, 0);
        EXPECT_NE(right, uint32_t(' '));
        if (chars == "To")
        {
            sawTo = true;
            EXPECT_LT(expected, 0);
        }
        ++pairs;
    }
    EXPECT_GT(pairs, 0);
    EXPECT_TRUE(sawTo);
}

TEST(vxfontgen, ListsWhatItCanNotRasterise)
{
    SFontGenOptions options = Options(16, "U+0009,U+0041,U+D800,U+1F600");
    SFontGenOutput out;
    std::string error;
    ASSERT_TRUE(GenerateFont(options, out, error)) << error;
    // Code points that cannot be drawn do not fail the run: they are listed, and the "A" among
    // them is still written.
    EXPECT_EQ(out.m_Skipped, (std::vector<uint32_t>{0x09, 0xD800, 0x1F600}));
    EXPECT_NE(out.m_Geometry.find("<Char Code=\"A\""), std::string::npos);
}

TEST(vxfontgen, WritesTheHeaderBeforeTheGlyphs)
{
    SFontGenOutput out;
    std::string error;
    ASSERT_TRUE(GenerateFont(Options(16, "U+0020,U+0026,U+0041"), out, error)) << error;
    const size_t font = out.m_Geometry.find("<Font Version=\"2\" Padding=\"");
    ASSERT_NE(font, std::string::npos);
    EXPECT_LT(font, out.m_Geometry.find(" PixHeight=\""));
    // npos is the largest size_t, so a missing PixHeight would pass the comparison above but fails
    // here on the left side.
    EXPECT_LT(out.m_Geometry.find(" PixHeight=\""), out.m_Geometry.find(" Baseline=\""));
    EXPECT_LT(out.m_Geometry.find(" Baseline=\""), out.m_Geometry.find("<Char "));
    EXPECT_NE(out.m_Geometry.find("<Char Code=\"&amp;\""), std::string::npos);
    EXPECT_EQ(out.m_Geometry.find("<Char Code=\" \""), std::string::npos);
}

TEST(vxfontgen, RefusesAMissingFont)
{
    SFontGenOptions options = Options(16, "U+0041");
    options.m_FontPath = "/nonexistent.ttf";
    SFontGenOutput out;
    std::string error;
    EXPECT_FALSE(GenerateFont(options, out, error));
    EXPECT_NE(error.find("nonexistent"), std::string::npos);
}

} // namespace
} // namespace vx::tools
