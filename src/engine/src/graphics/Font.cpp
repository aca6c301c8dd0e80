/*
 * Answers glyph, kerning and width questions for a font from its shared CFontData table, turning
 * to the fonts in m_ExtraFonts for codes it lacks. SetData has to supply a table, never null,
 * before the metrics mean anything.
 */
#include "vx/graphics/Font.h"

#include "vx/graphics/Texture.h"

#include <algorithm>
#include <cmath>

namespace vx::graphics
{
namespace
{

constexpr float ScaleTolerance = 0.001f;

} // namespace

bool CFont::GetFallbackGlyph(SGlyphRef& out, uint16_t code) const
{
    for (const CFont* fallback : m_ExtraFonts)
        if (fallback->GetGlyph(out, code))
            return true;
    // On failure `out` still gets a usable empty glyph with this font's own texture.
    out = {m_Texture.get(), &CFontData::GetEmptyGlyph()};
    return false;
}

int32_t CFont::SearchKerning(const FontGlyph& glyph, uint16_t previous)
{
    // The binary search needs pairs in rising order of `previous`, which LoadFontBlock enforces.
    const auto it =
        std::lower_bound(glyph.pairs.begin(), glyph.pairs.end(), previous,
                         [](const FontKerningPair& pair, uint16_t p) { return pair.previous < p; });
    return it != glyph.pairs.end() && it->previous == previous ? it->amount : 0;
}

uint32_t CFont::GetTextWidth(std::u16string_view text) const
{
    float width = 0.0f;
    uint16_t previous = 0;
    for (const char16_t c : text)
    {
        // Advances 10 and 8 with gap 1 and kerning -2 give 11 + 7 = 18; the gap after the last
        // glyph counts too. A code without a glyph adds nothing but still becomes `previous`.
        if (const FontGlyph* glyph = FindGlyph(c))
            width += float(GetKerning(*glyph, previous) + glyph->advance + m_SymbolGap);
        previous = c;
    }
    // The gaps of a damaged table can add up past any width: the answer is held to what uint32_t holds.
    constexpr float s_LargestWidth = 4294967040.0f; // the largest float below 2^32
    return width > 0.0f ? uint32_t(std::min(width, s_LargestWidth)) : 0;
}

res::Result CFont::CollectDependencies(std::vector<IdString>& out, const IdString&)
{
    if (m_Texture && m_Texture->m_Data && !m_Texture->m_Data->GetId().IsEmpty())
        out.push_back(m_Texture->m_Data->GetId());
    for (CFont* fallback : m_ExtraFonts)
    {
        if (!fallback->m_Id.IsEmpty())
            out.push_back(fallback->m_Id);
        // The recursion keeps no list of visited fonts, so fallbacks must not form a cycle.
        if (fallback->CollectDependencies(out, IdString()) != res::ResOk)
            return 0x80000000;
    }
    return res::ResOk;
}

void CFont::SetData(std::shared_ptr<const CFontData> data)
{
    m_Data = std::move(data);
    const CFontData::SMetrics& metrics = m_Data->GetMetrics();
    m_PixHeight = metrics.pixHeight;
    m_Space = metrics.space;
    m_LineGap = metrics.lineGap;
    m_SymbolGap = metrics.symbolGap;
    m_Baseline = metrics.baseline;
    m_BaselineOffset = metrics.pixHeight - metrics.baseline;
    std::copy(std::begin(metrics.padding), std::end(metrics.padding), m_Padding);
}

bool CFont::IsScaled() const
{
    return std::fabs(m_Scale[0] - 1.0f) > ScaleTolerance || std::fabs(m_Scale[1] - 1.0f) > ScaleTolerance;
}

} // namespace vx::graphics
