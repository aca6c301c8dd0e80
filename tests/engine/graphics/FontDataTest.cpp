/*
 * Compares the glyph and kerning lookups of a font table with plain searches over the same data,
 * for every 16-bit code. The fixture builds a small sorted table whose codes and pairs sit around
 * the boundary at 0x100, where a direct lookup and a search would have to meet. A few fixed values
 * are checked as well, so that the lookup and the reference search cannot agree on a wrong answer
 * unnoticed.
 */
#include "vx/graphics/FontData.h"

#include "vx/graphics/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vx::graphics
{
namespace
{

// Glyphs at the edges of the direct range and beyond it, kerning after previous codes on both sides of it.
class fontDataLookup : public testing::Test
{
protected:
    fontDataLookup()
    {
        const uint16_t codes[] = {0, 1, 'A', 'V', 0xFE, 0xFF, 0x100, 0x101, 0x4E2D, 0xFFFE, 0xFFFF};
        // Entry i holds the pairs of codes[i], so the two lists must keep the same length and
        // order.
        const std::vector<std::vector<FontKerningPair>> pairsOf = {
            {},
            {{0, 3}},
            {{'V', -2}, {0xFF, 4}, {0x100, -5}, {0xFFFF, 6}},
            {{'A', -1}, {'T', -7}},
            {{0x100, 2}, {0x4E2D, -3}}, // only previous codes beyond the direct range
            {{0, -8}, {0xFF, 9}},
            {{0xFE, 1}},
            {},
            {{'A', 11}, {0xFFFE, -12}},
            {},
            {{0xFFFF, 13}},
        };
        std::vector<FontGlyph> glyphs;
        std::vector<FontKerningPair> pairs;
        std::vector<uint32_t> counts;
        for (size_t i = 0; i < std::size(codes); ++i)
        {
            FontGlyph glyph;
            glyph.code = codes[i];
            // Each advance is the index plus one, which tells the glyphs apart: 0xFF at index 5
            // has 6, and 0x100 has 7.
            glyph.advance = uint8_t(i + 1);
            glyphs.push_back(glyph);
            // The table takes all pairs in one flat list; the counts say how many belong to each
            // glyph in turn.
            pairs.insert(pairs.end(), pairsOf[i].begin(), pairsOf[i].end());
            counts.push_back(uint32_t(pairsOf[i].size()));
        }
        m_Data = std::make_unique<CFontData>(CFontData::SMetrics{}, std::move(glyphs), std::move(pairs), counts);
    }

    // What a binary search over the whole sorted table answers.
    const FontGlyph* SearchedGlyph(uint16_t code) const
    {
        const std::vector<FontGlyph>& glyphs = m_Data->GetGlyphs();
        const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                         [](const FontGlyph& glyph, uint16_t c) { return glyph.code < c; });
        // Gives the address inside the table, so the test compares the very same glyph and not
        // just equal contents.
        return it != glyphs.end() && it->code == code ? &*it : nullptr;
    }

    static int32_t SearchedKerning(const FontGlyph& glyph, uint16_t previous)
    {
        const auto it = std::find_if(glyph.pairs.begin(), glyph.pairs.end(),
                                     [&](const FontKerningPair& pair) { return pair.previous == previous; });
        return it != glyph.pairs.end() ? it->amount : 0;
    }

    std::unique_ptr<CFontData> m_Data;
};

TEST_F(fontDataLookup, GlyphLookupAgreesWithTheSearchOverEveryCode)
{
    // The counter is wider than 16 bits because a uint16_t would wrap to 0 after 0xFFFF and the
    // loop would not end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code)
        ASSERT_EQ(m_Data->FindGlyph(uint16_t(code)), SearchedGlyph(uint16_t(code))) << code;
    EXPECT_EQ(m_Data->FindGlyph(0xFF)->advance, 6);
    EXPECT_EQ(m_Data->FindGlyph(0x100)->advance, 7);
    EXPECT_EQ(m_Data->FindGlyph(0x2), nullptr);
}

TEST_F(fontDataLookup, KerningAgreesWithThePairsAfterEveryPreviousCode)
{
    for (const FontGlyph& glyph : m_Data->GetGlyphs())
    {
        for (uint32_t previous = 0; previous <= 0xFFFF; ++previous)
            ASSERT_EQ(CFont::GetKerning(glyph, uint16_t(previous)), SearchedKerning(glyph, uint16_t(previous)))
                << glyph.code << " after " << previous;
    }
    EXPECT_EQ(CFont::GetKerning(*m_Data->FindGlyph(0xFF), 0), -8);
    EXPECT_EQ(CFont::GetKerning(*m_Data->FindGlyph('A'), 0xFFFF), 6);
}

TEST(fontData, AnEmptyTableFindsNothing)
{
    const CFontData data(CFontData::SMetrics{}, {}, {}, {});
    for (const uint16_t code : {0x0, 0x41, 0xFF, 0x100, 0xFFFF})
        EXPECT_EQ(data.FindGlyph(code), nullptr) << code;
}

} // namespace
} // namespace vx::graphics
