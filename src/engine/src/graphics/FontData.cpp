/*
 * Builds a font's lookup tables from parsed data. The constructor takes over metrics, glyphs and
 * kerning pairs, points each glyph at its stretch of the shared pair array, and then has
 * BuildDirectTables index the codes below FontDirectCodes. SearchGlyph is the binary search that
 * works for any code and relies on the glyphs being sorted by ascending code.
 */
#include "vx/graphics/FontData.h"

#include <algorithm>

namespace vx::graphics
{

CFontData::CFontData(const SMetrics& metrics, std::vector<FontGlyph> glyphs,
                     std::vector<FontKerningPair> pairs, const std::vector<uint32_t>& pairCounts)
    : m_Metrics(metrics), m_Glyphs(std::move(glyphs)), m_Pairs(std::move(pairs))
{
    // Running offset into m_Pairs: counts 2, 0, 3 give the glyphs pairs 0-1, none and 2-4.
    // pairCounts needs an entry for each glyph, and the counts together must not exceed m_Pairs.
    size_t first = 0;
    for (size_t i = 0; i < m_Glyphs.size(); ++i)
    {
        m_Glyphs[i].pairs = std::span<const FontKerningPair>(m_Pairs.data() + first, pairCounts[i]);
        first += pairCounts[i];
    }
    BuildDirectTables();
}

void CFontData::BuildDirectTables()
{
    // Codes and previous codes ascend, so the low ones come first.
    const auto hasLowPairs = [](const FontGlyph& glyph)
    { return !glyph.pairs.empty() && glyph.pairs.front().previous < FontDirectCodes; };
    const auto rows = static_cast<size_t>(std::count_if(m_Glyphs.begin(), m_Glyphs.end(), hasLowPairs));
    // The table gets its full size before pointers into it are handed out, because growing it
    // later would leave directPairs dangling. Previous codes without a pair stay 0.
    m_DirectPairs.assign(rows * FontDirectCodes, 0);

    int16_t* row = m_DirectPairs.data();
    for (FontGlyph& glyph : m_Glyphs)
    {
        if (glyph.code < FontDirectCodes)
            m_DirectGlyphs[glyph.code] = &glyph;
        if (!hasLowPairs(glyph))
            continue;
        for (const FontKerningPair& pair : glyph.pairs)
        {
            if (pair.previous >= FontDirectCodes)
                break;
            row[pair.previous] = pair.amount;
        }
        glyph.directPairs = row;
        row += FontDirectCodes;
    }
}

const FontGlyph* CFontData::SearchGlyph(uint16_t code) const
{
    const auto it = std::lower_bound(m_Glyphs.begin(), m_Glyphs.end(), code,
                                     [](const FontGlyph& glyph, uint16_t c) { return glyph.code < c; });
    return it != m_Glyphs.end() && it->code == code ? &*it : nullptr;
}

const FontGlyph& CFontData::GetEmptyGlyph()
{
    static const FontGlyph s_Empty;
    return s_Empty;
}

} // namespace vx::graphics
