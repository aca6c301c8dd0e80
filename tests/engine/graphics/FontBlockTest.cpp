/*
 * Builds the binary font block from geometry XML and checks it byte by byte, then decodes it
 * again. BuildFontBlock takes the XML with the width and height of the texture, and the small
 * readers below pick fields out of the result at fixed offsets. The loader tests start from a good
 * block and expect a null result once it is damaged or cut short. The last tests go through
 * ReadFontGeometry, which leaves a font without a table when it has no texture or its metrics do
 * not fit.
 */
#include "vx/graphics/FontBlock.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TestFont.h"
#include "support/TestRendering.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/FontData.h"
#include "vx/graphics/Texture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>

namespace vx::graphics
{
namespace
{

using Bytes = std::vector<uint8_t>;

std::string Geometry(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
}

uint32_t U32(const Bytes& b, size_t at)
{
    // Fields are little-endian and are put together byte by byte, so the offset needs no alignment
    // and the host's byte order does not matter.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t U16(const Bytes& b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

int32_t I32(const Bytes& b, size_t at)
{
    return int32_t(U32(b, at));
}

size_t GlyphAt(size_t index)
{
    // The header takes 48 bytes and each glyph 36, so glyph 2 starts at 48 + 2 * 36 = 120. With no
    // characters in the XML, that is also where the pairs begin.
    return FontBlockHeaderSize + FontBlockGlyphSize * index;
}

void PutU32(Bytes& b, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(value >> (8 * i));
}

TEST(fontBlock, WithoutCharsHoldsTheLineFeedAndSpaceGlyphs)
{
    const Bytes block = BuildFontBlock(
        Geometry(
            "<Font Version=\"2\" Padding=\"1 2 3 4\" PixHeight=\"20\" Baseline=\"5\" Space=\"300\" "
            "SymbolGap=\"1\" LineGap=\"2\"><Pair Chars=\"ab\" Value=\"1\"/><Pair Chars=\"a\" Value=\"1\"/>"
            "</Font>"),
        64, 64);
    // Header and two glyphs make 120 bytes, and the pair "ab" adds 4. The pair "a" names only one
    // character and gets no room.
    ASSERT_EQ(block.size(), 120u + 4);
    EXPECT_EQ(U32(block, 0), FontBlockMagic);
    EXPECT_EQ(U32(block, 4), 124u);
    // Padding is written left top right bottom and stored left right top bottom.
    const int32_t header[] = {20 - (2 + 4), 300, 2, 1, 14 - 5, 1, 3, 2, 4};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(I32(block, 8 + 4 * i), header[i]) << i;
    EXPECT_EQ(U32(block, 44), 2u);
    EXPECT_EQ(U16(block, GlyphAt(0)), 0x0A);
    EXPECT_EQ(U16(block, GlyphAt(1)), 0x20);
    EXPECT_EQ(block[GlyphAt(1) + 2], 300 & 0xFF);
    EXPECT_EQ(U32(block, GlyphAt(1) + 28), 0u);
    // The counted pair has no glyph: its bytes stay zero.
    EXPECT_EQ(U32(block, 120), 0u);
}

TEST(fontBlock, DerivedMetricsUseWhatWasReadBefore)
{
    // Attributes take effect in the order they are written. Here the padding is known first, so
    // the height is 20 - (1 + 1) = 18 and the baseline 18 - 5 = 13. In the reversed text the
    // baseline is worked out while the height is still 0, giving -5, and the height stays 20
    // because no padding has been read yet.
    const Bytes ordered =
        BuildFontBlock(Geometry("<Font Padding=\"0 1 0 1\" PixHeight=\"20\" Baseline=\"5\"/>"), 8, 8);
    const Bytes reversed =
        BuildFontBlock(Geometry("<Font Baseline=\"5\" PixHeight=\"20\" Padding=\"0 1 0 1\"/>"), 8, 8);
    EXPECT_EQ(I32(ordered, 8), 18);
    EXPECT_EQ(I32(ordered, 24), 13);
    EXPECT_EQ(I32(reversed, 8), 20);
    EXPECT_EQ(I32(reversed, 24), -5);
}

TEST(fontBlock, WritesGlyphRecordsByteExact)
{
    const Bytes block = BuildFontBlock(
        Geometry("<Font Version=\"2\"/><Char Code=\"B\" Rect=\"3 5 13 25\" Width=\"7.9\" TopOffset=\"300\"/>"
                 "<Char Code=\"A\" Rect=\"1 2 4 8\"/>"),
        100, 30);
    ASSERT_EQ(U32(block, 44), 4u);
    // The XML names B before A, but the records are sorted by code, so A comes first.
    const size_t a = GlyphAt(2), b = GlyphAt(3); // after the line feed and the space
    EXPECT_EQ(U16(block, a), 'A');
    // "A" keeps the previous Char's width and top offset.
    EXPECT_EQ(block[a + 2], 7);
    EXPECT_EQ(block[a + 3], 300 & 0xFF);
    // The rectangle "1 2 4 8" holds left, top, right and bottom; the record stores left 1, top 2,
    // width 4 - 1 = 3 and height 8 - 2 = 6.
    EXPECT_EQ(U16(block, a + 4), 1);
    EXPECT_EQ(U16(block, a + 6), 2);
    EXPECT_EQ(U16(block, a + 8), 3);
    EXPECT_EQ(U16(block, a + 10), 6);
    // The floats are compared exactly, so the expected value multiplies by the reciprocal as well;
    // a plain division could differ in the last bit.
    EXPECT_EQ(std::bit_cast<float>(U32(block, a + 12)), 1.0f * (1.0f / 100.0f));
    EXPECT_EQ(std::bit_cast<float>(U32(block, a + 20)), 4.0f * (1.0f / 100.0f));
    EXPECT_EQ(std::bit_cast<float>(U32(block, a + 24)), 8.0f * (1.0f / 30.0f));
    EXPECT_EQ(U16(block, b), 'B');
    EXPECT_EQ(U16(block, b + 8), 10);
    EXPECT_EQ(U16(block, b + 10), 20);
}

TEST(fontBlock, OldVersionsAddOneToTheHeight)
{
    const Bytes block = BuildFontBlock(Geometry("<Font/><Char Code=\"A\" Rect=\"0 0 4 8\"/>"), 8, 8);
    // Without a Version attribute the rectangle's height of 8 is stored as 9; the Version 2 fonts
    // above store the plain difference.
    EXPECT_EQ(U16(block, GlyphAt(2) + 10), 9);
}

TEST(fontBlock, NamesMatchAsCaseInsensitivePrefixes)
{
    // "fo" is Font, "p" is Padding, "C" is Char, "w" is Width; "Fonts" is no key.
    const Bytes block = BuildFontBlock(
        Geometry("<r><fo p=\"0 2 0 2\" PixHeight=\"20\"/><Fonts Space=\"9\"/><C Code=\"x\" w=\"300\"/></r>"),
        8, 8);
    // The padding is read before the height, so 20 - (2 + 2) = 16. The space width below stays 0
    // because the "Fonts" element is skipped along with its attributes.
    EXPECT_EQ(I32(block, 8), 16);
    EXPECT_EQ(I32(block, 12), 0);
    ASSERT_EQ(U32(block, 44), 3u);
    EXPECT_EQ(U16(block, GlyphAt(2)), 'x');
    EXPECT_EQ(block[GlyphAt(2) + 2], 44); // 300, low 8 bits
}

TEST(fontBlock, KerningKeepsTheLaterAmountAndCountsEveryPair)
{
    const Bytes block =
        BuildFontBlock(Geometry("<Font/><Char Code=\"A\"/><Char Code=\"V\"/>"
                                "<Pair Chars=\"AV\" Value=\"-2\"/><Pair Chars=\"AVx\" Value=\"-5\"/>"
                                "<Pair Chars=\"AV\" Value=\"9\"/><Pair Chars=\"V \" Value=\"3\"/>"),
                       8, 8);
    // "AV" twice is recorded once; "AVx" and "V " count; the pair onto the space stays zero bytes.
    const size_t pairs = GlyphAt(4);
    // Three counted pairs take 4 bytes each: the previous code in 16 bits, then the signed amount
    // in 16 bits.
    ASSERT_EQ(block.size(), pairs + 4 * 3);
    const size_t v = GlyphAt(3);
    ASSERT_EQ(U16(block, v), 'V');
    // A pair is filed under its second character, with the first as the previous code. V therefore
    // has one entry for A, while A itself has none. Only the first two characters of "AVx" matter,
    // so its -5 replaces the -2; the repeated "AV" with 9 is dropped.
    ASSERT_EQ(U32(block, v + 28), 1u);
    const size_t at = U32(block, v + 32);
    EXPECT_EQ(U16(block, at), 'A');
    EXPECT_EQ(int16_t(U16(block, at + 2)), -5);
    EXPECT_EQ(U32(block, GlyphAt(2) + 28), 0u);
}

TEST(fontBlock, TruncatedXmlKeepsWhatWasRead)
{
    const Bytes block = BuildFontBlock(
        Geometry("<Font Space=\"5\"><Char Code=\"A\" Width=\"3\"/><Char Code=\"B\" Width=\"4\"/><Char Co"), 8,
        8);
    // Line feed, space, A and B are kept; the element that breaks off is not counted.
    EXPECT_EQ(U32(block, 44), 4u);
    EXPECT_EQ(I32(block, 12), 5);
}

TEST(fontBlock, NumbersReadLikeCWithoutOverflow)
{
    const Bytes block =
        BuildFontBlock(Geometry("<Font Space=\"99999999999\" LineGap=\"-99999999999\" SymbolGap=\" +7junk\" "
                                "Padding=\"0x10 010 x\"/>"
                                "<Char Code=\"A\" Width=\"1e30\"/><Char Code=\"B\" Width=\"nan\"/>"),
                       8, 8);
    // Numbers too large for 32 bits stop at the limits instead of wrapping, and text after the
    // digits is ignored, as in " +7junk".
    EXPECT_EQ(I32(block, 12), INT32_MAX);
    EXPECT_EQ(I32(block, 16), INT32_MIN);
    EXPECT_EQ(I32(block, 20), 7);
    // Padding accepts hexadecimal and octal: "0x10" is left, 16, and "010" is top, 8. Top sits at
    // offset 36 because right is stored before it.
    EXPECT_EQ(I32(block, 28), 16);
    EXPECT_EQ(I32(block, 36), 8);
    // A width beyond a byte is cut to 300 & 0xFF = 44 in the tests above, yet 1e30 ends as 0xFF
    // and "nan" as 0.
    EXPECT_EQ(block[GlyphAt(2) + 2], 0xFF);
    EXPECT_EQ(block[GlyphAt(3) + 2], 0);
}

TEST(fontBlock, ACodeThatIsASurrogateIsIgnoredAndLogged)
{
    test::CLogCapture log;
    // These four UTF-8 bytes are one character above U+FFFF, which UTF-16 splits into two
    // surrogate units. Glyph codes have 16 bits, so it cannot be stored; only line feed, space and
    // A remain.
    const Bytes block =
        BuildFontBlock(Geometry("<Font/><Char Code=\"\xF0\x9F\x98\x80\"/><Char Code=\"A\"/>"), 8, 8);
    EXPECT_EQ(U32(block, 44), 3u);
    EXPECT_EQ(log.Count("font", 2, "Font character U+D83D is a surrogate unit and is ignored"), 1u);
}

TEST(fontBlockLoad, DecodesTheBuiltBlock)
{
    const Bytes block = BuildFontBlock(test::TestFontGeometry(), 256, 256);
    const auto data = LoadFontBlock(block);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetMetrics().pixHeight, 14);
    EXPECT_EQ(data->GetMetrics().baseline, 10);
    const FontGlyph* v = data->FindGlyph('V');
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->pairs.size(), 1u);
    EXPECT_EQ(v->pairs[0].previous, 'A');
    EXPECT_EQ(v->pairs[0].amount, -2);
    EXPECT_EQ(data->FindGlyph(0x7F), nullptr);
}

TEST(fontBlockLoad, RefusesDamagedBlocks)
{
    const Bytes good = BuildFontBlock(test::TestFontGeometry(), 256, 256);
    // The test font's codes run without gaps from 0x21, after line feed and space. V is 0x56, so
    // its index is 2 + 53 = 55.
    const size_t v = GlyphAt(2 + ('V' - 0x21));
    // Each entry breaks one rule of the loader. The total must lie between the 48-byte header and
    // the size given, and a pair list must lie behind the glyphs and inside the block. Codes must
    // strictly rise: glyph 3 gets 0x21, the code glyph 2 already has. Metrics must fit a signed
    // 16-bit number: 0x8000 is 32768 and 0xFFFF7FFF is -32769, each one step too far.
    const struct
    {
        const char* what;
        size_t at;
        uint32_t value;
    } damages[] = {
        {"magic", 0, 0x03544E46},
        {"total beyond the block", 4, uint32_t(good.size() + 1)},
        {"total below the header", 4, 47},
        {"huge glyph count", 44, 0x0FFFFFFF},
        {"pair list past the end", v + 32, uint32_t(good.size() - 2)},
        {"pair list inside the glyphs", v + 32, uint32_t(GlyphAt(3))},
        {"unsorted codes", GlyphAt(3), 0x21},
        {"symbol gap beyond 16 bits", 20, 0x8000},
        {"baseline beyond 16 bits", 24, 0xFFFF7FFF},
    };
    for (const auto& damage : damages)
    {
        Bytes bad = good;
        // A glyph code has only two bytes; writing four would also change the advance and top
        // offset that follow it.
        if (damage.at == GlyphAt(3))
            bad[damage.at] = uint8_t(damage.value), bad[damage.at + 1] = 0;
        else
            PutU32(bad, damage.at, damage.value);
        EXPECT_FALSE(LoadFontBlock(bad)) << damage.what;
    }
}

TEST(fontBlockLoad, RefusesEveryPrefixOfAGoodBlock)
{
    const Bytes good = BuildFontBlock(test::TestFontGeometry(), 256, 256);
    for (size_t size = 0; size < good.size(); ++size)
    {
        // Exactly sized heap copies, so that any read past the prefix is caught.
        const auto copy = std::make_unique<uint8_t[]>(size ? size : 1);
        std::memcpy(copy.get(), good.data(), size);
        // From 8 bytes on, the prefix contains the stored total, which is larger than the prefix;
        // below that the header is not even complete.
        EXPECT_FALSE(LoadFontBlock({copy.get(), size})) << size;
    }
}

TEST(fontBlockLoad, AcceptsTrailingZerosAndOddOffsets)
{
    Bytes block = BuildFontBlock(test::TestFontGeometry(), 256, 256);
    // One byte in front puts every field at an odd address, and the four bytes left over behind
    // the block are the trailing zeros.
    Bytes shifted(block.size() + 5, 0);
    std::memcpy(shifted.data() + 1, block.data(), block.size());
    const auto data = LoadFontBlock({shifted.data() + 1, block.size() + 4});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->FindGlyph('o')->pairs[0].previous, 'T');
}

} // namespace
} // namespace vx::graphics

namespace vx::graphics
{
namespace
{

TEST(fontGeometry, AFontWithoutTextureKeepsNoTable)
{
    test::CLogCapture log;
    CFont font;
    font.m_Id = IdString("lonely");
    EXPECT_FALSE(ReadFontGeometry(font, test::TestFontGeometry()));
    EXPECT_EQ(font.GetData(), nullptr);
    EXPECT_EQ(log.Count("font", 3, "Font 'lonely' has no texture"), 1u);
}

TEST(fontGeometry, MetricsBeyondSixteenBitsKeepNoTable)
{
    test::CResourceManagerScope manager;
    test::CTestRendering rendering(platform::gfx::Backend::Recording);
    test::CLogCapture log;
    CFont font;
    font.m_Id = IdString("tall");
    // A texture is needed to get past the check of the previous test, so that the height of 99999,
    // above 32767, is what causes the refusal.
    font.SetTexture(std::make_shared<CTexture>(*rendering.Still(8, 8)));
    EXPECT_FALSE(ReadFontGeometry(font, Geometry("<Font PixHeight=\"99999\"/><Char Code=\"A\"/>")));
    EXPECT_EQ(font.GetData(), nullptr);
    EXPECT_EQ(log.Count("font", 3, "Font 'tall' has metrics beyond 16 bits"), 1u);
}

} // namespace
} // namespace vx::graphics
