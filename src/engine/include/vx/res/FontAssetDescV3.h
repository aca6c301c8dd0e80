#pragma once

#include "vx/core/Color.h"
#include "vx/res/XmlAssetDesc.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace vx::res
{

// The descriptor of a font: its glyph geometry ("file"), the image with its glyphs, colour, scale and
// fallback fonts, and in memory an optional reference font and texture size. Record of 872 bytes, the
// layout of "Font.3"; "Font" and "Font.2" records share its first 604 bytes and are converted.
class CFontAssetDescV3 final : public CXmlAssetDesc
{
public:
    static constexpr uint32_t ImageAssetIdOffset = 496;
    static constexpr uint32_t MarkingSlotOffset = 592; // in-memory reference: 0 in records, ignored
    static constexpr uint32_t ColorOffset = 596;       // u16 r, g, b, a
    static constexpr uint32_t ScaleOffset = 604;       // f32 x, y
    static constexpr uint32_t TexSizeSlotOffset = 612; // in-memory reference: 0 in records, ignored
    static constexpr uint32_t ExtraFontsOffset = 616;
    static constexpr uint32_t RecordSize = 872;
    static constexpr uint32_t OldRecordSize = ScaleOffset;

    using ExtraFonts = String<char, 248>;
    static_assert(ExtraFontsOffset + ExtraFonts::RecordSize == RecordSize);

    // Image id empty, no reference font, white, scale 1 x 1, no texture size, no extra fonts.
    using CXmlAssetDesc::CXmlAssetDesc;
    CFontAssetDescV3() = default;

    // A "Font.3" record, or a "Font"/"Font.2" one converted (scale 1 x 1, no extra fonts): null, with a
    // level-3 line, for a view shorter than its generation's record or another type.
    static std::unique_ptr<CFontAssetDescV3> FromRecord(const CAssetRecordView& record);

    uint32_t GetDescSize() const override { return RecordSize; }
    bool OnDescAttribute(std::string_view name, std::string_view value) override;
    void Reset() override;
    bool Equals(const CXmlAssetDesc& other) const override;
    void WriteRecord(uint8_t* out) const override;
    // The glyph image and the extra fonts.
    void CollectLookups(std::vector<IdString>& out) const override;

    const IdString& GetImageAssetId() const { return m_ImageAssetId; }
    const IdString* GetMarkingAssetId() const { return m_MarkingAssetId.get(); }
    const core::CColor& GetColor() const { return m_Color; }
    float GetScaleX() const { return m_ScaleX; }
    float GetScaleY() const { return m_ScaleY; }
    // {"tex_width", "tex_height"}, when either was given.
    const std::optional<std::pair<int32_t, int32_t>>& GetTexSize() const { return m_TexSize; }
    const ExtraFonts& GetExtraFonts() const { return m_ExtraFonts; }

private:
    IdString m_ImageAssetId;
    std::unique_ptr<IdString> m_MarkingAssetId;
    core::CColor m_Color;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    std::optional<std::pair<int32_t, int32_t>> m_TexSize;
    ExtraFonts m_ExtraFonts;
};

} // namespace vx::res
