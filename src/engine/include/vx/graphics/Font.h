#pragma once

#include "vx/core/Color.h"
#include "vx/graphics/FontData.h"
#include "vx/misc/String.h"
#include "vx/res/AssetDependencies.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vx::graphics
{

class CTexture;

// A bitmap font: a shared glyph table, the texture with the glyph images, a tint, a drawing scale and
// fallback fonts that supply glyphs it lacks. Copies share the table.
class CFont : public res::IAssetDependencies
{
public:
    // A glyph with the texture of the font that supplied it.
    struct SGlyphRef
    {
        CTexture* texture = nullptr;
        const FontGlyph* glyph = nullptr;
    };

    // Inline, as the next two: text layout asks for every character.
    // This font's own glyph, or null.
    const FontGlyph* FindGlyph(uint16_t code) const { return m_Data ? m_Data->FindGlyph(code) : nullptr; }
    // This font's glyph, else the first of the fallback fonts (depth first). Without one: the empty glyph
    // with this font's texture, and false.
    bool GetGlyph(SGlyphRef& out, uint16_t code) const
    {
        if (const FontGlyph* glyph = FindGlyph(code))
        {
            out = {m_Texture.get(), glyph};
            return true;
        }
        return GetFallbackGlyph(out, code);
    }
    // The amount the glyph kerns after `previous`, from the pairs of the font that holds the glyph.
    static int32_t GetKerning(const FontGlyph& glyph, uint16_t previous)
    {
        if (previous < FontDirectCodes)
            return glyph.directPairs ? glyph.directPairs[previous] : 0;
        return SearchKerning(glyph, previous);
    }
    // Pen sum over the characters this font has itself (no fallback); a negative sum gives 0.
    uint32_t GetTextWidth(std::u16string_view text) const;

    // The texture's image id, then each fallback font's id and dependencies.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // Takes the table and its metrics.
    void SetData(std::shared_ptr<const CFontData> data);
    const std::shared_ptr<const CFontData>& GetData() const { return m_Data; }

    void SetTexture(std::shared_ptr<CTexture> texture) { m_Texture = std::move(texture); }
    CTexture* GetTexture() const { return m_Texture.get(); }

    // True when either scale differs from 1 by more than 0.001.
    bool IsScaled() const;

    IdString m_Id;
    core::CColor m_Color{255, 255, 255, 255};
    int32_t m_PixHeight = 0;      // glyph cell height without the vertical padding
    int32_t m_Space = 0;          // advance of the space
    int32_t m_LineGap = 0;        // extra distance from one line to the next
    int32_t m_SymbolGap = 0;      // extra advance after every glyph
    int32_t m_Baseline = 0;       // as stored in the table
    int32_t m_BaselineOffset = 0; // m_PixHeight - m_Baseline
    int32_t m_Padding[4] = {};    // left, right, top, bottom
    float m_Scale[2] = {1.0f, 1.0f};
    std::vector<CFont*> m_ExtraFonts; // searched in order; kept by the fonts factory

private:
    bool GetFallbackGlyph(SGlyphRef& out, uint16_t code) const;
    // Previous codes from FontDirectCodes up.
    static int32_t SearchKerning(const FontGlyph& glyph, uint16_t previous);

    std::shared_ptr<const CFontData> m_Data;
    std::shared_ptr<CTexture> m_Texture;
};

} // namespace vx::graphics
