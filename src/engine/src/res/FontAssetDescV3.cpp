/*
 * Builds font descriptors from current or older records or from XML attributes, compares them and
 * writes the current layout. Older records lack the scale and the extra fonts, and the marking id
 * and texture size come from XML alone. CollectLookups reports the ids of the image and the extra
 * fonts that the descriptor refers to.
 */
#include "vx/res/FontAssetDescV3.h"

#include "vx/misc/Log.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/DecimalText.h"
#include "vx/res/IdRecord.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlBinding.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace vx::res
{
namespace
{

// "%f %f" with missing numbers 0; a value that is 0 or negative becomes 1.
std::pair<float, float> ParseScale(std::string_view value)
{
    float scale[2] = {0.0f, 0.0f};
    // The view need not end in a zero byte, which sscanf requires, hence the copy. The text "2"
    // gives {2, 1}: the missing second number stays 0 and is then raised to 1.
    std::sscanf(std::string(value).c_str(), "%f %f", &scale[0], &scale[1]);
    // The test is written as "greater than 0" so that NaN also becomes 1.
    for (float& s : scale)
        s = s > 0.0f ? s : 1.0f;
    return {scale[0], scale[1]};
}

// Compares components modulo 256, so -1 equals 255 and 256 equals 0.
bool SameLowBytes(const core::CColor& a, const core::CColor& b)
{
    const auto low = [](int16_t c) { return static_cast<uint8_t>(c); };
    return low(a.r) == low(b.r) && low(a.g) == low(b.g) && low(a.b) == low(b.b) && low(a.a) == low(b.a);
}

int16_t ColorComponent(const misc::CByteView& bytes, uint32_t index)
{
    // Components are two bytes apart, and the cast brings back negative values that U16 returns as
    // large numbers.
    return static_cast<int16_t>(bytes.U16(CFontAssetDescV3::ColorOffset + 2 * index));
}

} // namespace

std::unique_ptr<CFontAssetDescV3> CFontAssetDescV3::FromRecord(const CAssetRecordView& record)
{
    const bool current = record.GetType() == AssetTypeFont3;
    const bool old = record.GetType() == AssetTypeFont || record.GetType() == AssetTypeFont2;
    const misc::CByteView& bytes = record.Bytes();
    // The required size depends on the type, since both older types share one shorter layout. This
    // check comes before the reads at fixed offsets below.
    if ((!current && !old) || !bytes.Contains(0, current ? RecordSize : OldRecordSize))
    {
        VX_LOG(ResLog, misc::LogError, "Font asset '%s' has a short or unknown record",
               record.GetId().CStr());
        return nullptr;
    }
    auto desc = std::make_unique<CFontAssetDescV3>(record);
    // A damaged image id is replaced by an empty one and does not reject the font.
    if (!ReadIdRecord(bytes, ImageAssetIdOffset, desc->m_ImageAssetId))
        desc->m_ImageAssetId = IdString();
    desc->m_Color = core::CColor(ColorComponent(bytes, 0), ColorComponent(bytes, 1), ColorComponent(bytes, 2),
                                 ColorComponent(bytes, 3));
    // For older types the scale and extra fonts keep the values the constructor gave them.
    if (current)
    {
        desc->m_ScaleX = std::bit_cast<float>(bytes.U32(ScaleOffset));
        desc->m_ScaleY = std::bit_cast<float>(bytes.U32(ScaleOffset + 4));
        if (!desc->m_ExtraFonts.ReadRecord(bytes.Data() + ExtraFontsOffset, ExtraFonts::RecordSize))
            desc->m_ExtraFonts = ExtraFonts();
    }
    return desc;
}

bool CFontAssetDescV3::OnDescAttribute(std::string_view name, std::string_view value)
{
    if (name == "file")
    {
        SetFirstFile(ReadIdAttribute(value));
    }
    else if (name == "image_asset_id")
    {
        m_ImageAssetId = ReadIdAttribute(value);
    }
    else if (name == "marking_asset_id")
    {
        m_MarkingAssetId = std::make_unique<IdString>(ReadIdAttribute(value));
    }
    else if (name == "color")
    {
        core::ParseColor(value, m_Color);
    }
    else if (name == "scale")
    {
        std::tie(m_ScaleX, m_ScaleY) = ParseScale(value);
    }
    else if (name == "tex_width" || name == "tex_height")
    {
        // Either attribute creates the pair, and the other half stays 0 until its own attribute
        // arrives: tex_width of 256 alone gives {256, 0}.
        if (!m_TexSize)
            m_TexSize.emplace(0, 0);
        (name == "tex_width" ? m_TexSize->first : m_TexSize->second) = ParseDecimalInt32(value);
    }
    else if (name == "extra_fonts")
    {
        // The longest text kept is one character less than the capacity. The report comes first so
        // that it receives the uncut value.
        if (value.size() >= ExtraFonts::Capacity())
        {
            detail::ReportTooLong("xml", value, ExtraFonts::Capacity());
            value = value.substr(0, ExtraFonts::Capacity() - 1);
        }
        m_ExtraFonts.Assign(value);
    }
    return true;
}

void CFontAssetDescV3::Reset()
{
    m_ImageAssetId = IdString();
    m_MarkingAssetId.reset();
    m_Color = core::CColor();
    m_ScaleX = 1.0f;
    m_ScaleY = 1.0f;
    m_TexSize.reset();
    m_ExtraFonts = ExtraFonts();
    CXmlAssetDesc::Reset();
}

bool CFontAssetDescV3::Equals(const CXmlAssetDesc& other) const
{
    const auto& font = static_cast<const CFontAssetDescV3&>(other);
    // The type comparison stands first because the font members may be read only if the other
    // descriptor really is a font. The marking id and texture size take no part in the comparison.
    return GetType() == other.GetType() && SameLowBytes(m_Color, font.m_Color) &&
           m_ImageAssetId == font.m_ImageAssetId && std::fabs(m_ScaleX - font.m_ScaleX) < FLT_EPSILON &&
           std::fabs(m_ScaleY - font.m_ScaleY) < FLT_EPSILON && m_ExtraFonts == font.m_ExtraFonts;
}

void CFontAssetDescV3::WriteRecord(uint8_t* out) const
{
    CXmlAssetDesc::WriteRecord(out);
    WriteIdRecord(m_ImageAssetId, out + ImageAssetIdOffset);
    // The marking id and, further down, the texture size are written as zero slots, so neither
    // survives a write followed by a read.
    misc::WriteLeU32(out + MarkingSlotOffset, 0);
    const int16_t color[4] = {m_Color.r, m_Color.g, m_Color.b, m_Color.a};
    for (int i = 0; i < 4; ++i)
        misc::WriteLeU16(out + ColorOffset + 2 * i, static_cast<uint16_t>(color[i]));
    misc::WriteLeU32(out + ScaleOffset, std::bit_cast<uint32_t>(m_ScaleX));
    misc::WriteLeU32(out + ScaleOffset + 4, std::bit_cast<uint32_t>(m_ScaleY));
    misc::WriteLeU32(out + TexSizeSlotOffset, 0);
    m_ExtraFonts.WriteRecord(out + ExtraFontsOffset);
}

void CFontAssetDescV3::CollectLookups(std::vector<IdString>& out) const
{
    if (!m_ImageAssetId.IsEmpty())
        out.push_back(m_ImageAssetId);
    std::string_view fonts = m_ExtraFonts.Text();
    // Splits the list at spaces and skips empty pieces, so "a  b" with two spaces yields a and b.
    while (!fonts.empty())
    {
        const size_t space = fonts.find(' ');
        const std::string_view font = fonts.substr(0, space);
        if (!font.empty())
            out.emplace_back(font);
        // Without a further space the rest becomes empty and ends the loop; npos must not reach
        // the addition.
        fonts = space == std::string_view::npos ? std::string_view() : fonts.substr(space + 1);
    }
}

} // namespace vx::res
