#pragma once

#include "vx/graphics/FontGlyph.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vx::graphics
{

// The decoded, immutable glyph table of a font: metrics, glyphs in ascending code order and their kerning
// pairs. Shared by every copy of a font; glyph pointers stay valid as long as the table lives.
class CFontData
{
public:
    struct SMetrics
    {
        int32_t pixHeight = 0;
        int32_t space = 0;
        int32_t lineGap = 0;
        int32_t symbolGap = 0;
        int32_t baseline = 0;
        int32_t padding[4] = {}; // left, right, top, bottom
    };

    // `glyphs` ascending by code; each glyph's pairs are `pairCounts[i]` consecutive entries of `pairs`.
    CFontData(const SMetrics& metrics, std::vector<FontGlyph> glyphs, std::vector<FontKerningPair> pairs,
              const std::vector<uint32_t>& pairCounts);
    CFontData(const CFontData&) = delete;
    CFontData& operator=(const CFontData&) = delete;

    // Null when absent. One step below FontDirectCodes, a binary search above.
    const FontGlyph* FindGlyph(uint16_t code) const
    {
        return code < FontDirectCodes ? m_DirectGlyphs[code] : SearchGlyph(code);
    }

    const SMetrics& GetMetrics() const { return m_Metrics; }
    const std::vector<FontGlyph>& GetGlyphs() const { return m_Glyphs; }

    // The glyph of zeros drawn for characters no font has.
    static const FontGlyph& GetEmptyGlyph();

private:
    const FontGlyph* SearchGlyph(uint16_t code) const;
    void BuildDirectTables();

    SMetrics m_Metrics;
    std::vector<FontGlyph> m_Glyphs;
    std::vector<FontKerningPair> m_Pairs;
    std::array<const FontGlyph*, FontDirectCodes> m_DirectGlyphs{}; // into m_Glyphs
    std::vector<int16_t> m_DirectPairs; // FontDirectCodes amounts per glyph that has low pairs
};

} // namespace vx::graphics
