/*
 * Tests a font's own behaviour: finding glyphs through its fallback fonts, measuring text, sharing
 * its table between copies and listing the fonts it depends on. FontOf sends small XML texts
 * through the block builder and loader, so the fonts hold real tables but have no texture.
 */
#include "vx/graphics/Font.h"

#include "support/TestFont.h"
#include "vx/graphics/FontBlock.h"

#include <gtest/gtest.h>

namespace vx::graphics
{
namespace
{

// A font holding exactly the given characters, each advancing `advance`.
CFont FontOf(const std::string& chars, int advance, const std::string& pairs = "")
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Font Version=\"2\" Space=\"5\"/>";
    for (const char c : chars)
        xml += "<Char Code=\"" + std::string(1, c) + "\" Width=\"" + std::to_string(advance) + "\"/>";
    CFont font;
    font.SetData(LoadFontBlock(BuildFontBlock(xml + pairs, 16, 16)));
    return font;
}

TEST(font, FallbacksAreSearchedDepthFirst)
{
    CFont a = FontOf("a", 1), b = FontOf("b", 2, "<Pair Chars=\"xd\" Value=\"-4\"/>"), c = FontOf("cd", 3),
          d = FontOf("d", 4, "<Pair Chars=\"xd\" Value=\"-7\"/>");
    // Fallbacks are plain pointers, so the fonts pointed to must outlive the fonts that list them.
    b.m_ExtraFonts = {&d};
    a.m_ExtraFonts = {&b, &c};
    CFont::SGlyphRef found;
    // The search goes a, b, then b's fallback d, and only then c. Both c and d hold the letter,
    // and the advance of 4 shows that d was reached first.
    ASSERT_TRUE(a.GetGlyph(found, 'd'));
    EXPECT_EQ(found.glyph->advance, 4);
    // The glyph kerns by the pairs of the font that holds it.
    EXPECT_EQ(CFont::GetKerning(*found.glyph, 'x'), -7);
    ASSERT_TRUE(a.GetGlyph(found, 'b'));
    EXPECT_EQ(found.glyph->advance, 2);
}

TEST(font, AMissingCharacterGivesTheEmptyGlyphAndFalse)
{
    CFont a = FontOf("a", 1);
    CFont::SGlyphRef found;
    EXPECT_FALSE(a.GetGlyph(found, 'z'));
    // The result is filled in even on failure, so the glyph pointer is not null.
    EXPECT_EQ(found.glyph, &CFontData::GetEmptyGlyph());
    EXPECT_EQ(found.texture, a.GetTexture());
}

TEST(font, TextWidthSkipsFallbackGlyphsButKernsAfterThem)
{
    CFont a = FontOf("AV", 10, "<Pair Chars=\"xV\" Value=\"-3\"/><Pair Chars=\"AV\" Value=\"-2\"/>");
    CFont x = FontOf("x", 50);
    a.m_ExtraFonts = {&x};
    a.m_SymbolGap = 1;
    EXPECT_EQ(a.GetTextWidth(u""), 0u);
    // Each glyph counts its advance of 10 plus the gap of 1, and V after A takes 2 off, giving 20.
    EXPECT_EQ(a.GetTextWidth(u"AV"), 11u + 11 - 2);
    // The x comes from the fallback and adds no width, but V still kerns after it: 10 + 1 - 3 = 8.
    EXPECT_EQ(a.GetTextWidth(u"xV"), 11u - 3);
    EXPECT_EQ(a.GetTextWidth(u"xxx"), 0u);
}

TEST(font, ANegativeTextWidthIsZero)
{
    const CFont a = FontOf("AV", 1, "<Pair Chars=\"AV\" Value=\"-20\"/>");
    // Two advances of 1 cannot make up for the kerning of -20; an unsigned result would otherwise
    // wrap to a huge width.
    EXPECT_EQ(a.GetTextWidth(u"AV"), 0u);
}

TEST(font, AWidthBeyondTheRangeIsHeldAtTheLargest)
{
    CFont a = FontOf("A", 10);
    a.m_SymbolGap = 2000000000; // from a damaged table
    // Three gaps of 2000000000 exceed 32 bits. The bound is the largest float below 2^32, so a
    // result held at that float passes too.
    EXPECT_GE(a.GetTextWidth(u"AAA"), 4294967040u);
}

TEST(font, CopiesShareTheTable)
{
    const CFont font = test::MakeTestFont();
    const CFont copy = font;
    EXPECT_EQ(copy.FindGlyph('A'), font.FindGlyph('A'));
    EXPECT_EQ(copy.m_BaselineOffset, 4);
}

TEST(font, CollectsFallbackIds)
{
    CFont a = FontOf("a", 1), b = FontOf("b", 1), c = FontOf("c", 1);
    b.m_Id = IdString("b");
    c.m_Id = IdString("c");
    b.m_ExtraFonts = {&c};
    a.m_ExtraFonts = {&b};
    std::vector<IdString> ids;
    EXPECT_EQ(a.CollectDependencies(ids, IdString()), res::ResOk);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], IdString("b"));
    EXPECT_EQ(ids[1], IdString("c"));
}

} // namespace
} // namespace vx::graphics
