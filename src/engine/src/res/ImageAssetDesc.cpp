/*
 * Holds an image's sizes, position, format and texture rectangle, filled from a record or from
 * XML. Validate completes the missing sizes and derives the rectangle, after which m_Validated is
 * set and further calls do nothing. The record reader and the size copy also serve the animated
 * image descriptor, which builds on this one.
 */
#include "vx/res/ImageAssetDesc.h"

#include "vx/misc/Log.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlBinding.h"

#include <bit>

namespace vx::res
{
namespace
{

// The position in this table plus one is the number stored in records: BGRA8 is 1 and A8 is 16,
// with 0 for an unknown name. Reordering or inserting names would change the meaning of stored
// records.
constexpr std::string_view s_InternalFormats[] = {
    "BGRA8",  "RGBA8", "BGRA4", "RGBA4", "RGB565", "BGRA5551", "RGBA5551", "PVRTC4",
    "PVRTC2", "ETC1",  "DXT1",  "DXT2",  "DXT3",   "DXT4",     "DXT5",     "A8"};

} // namespace

std::unique_ptr<CImageAssetDesc> CImageAssetDesc::FromRecord(const CAssetRecordView& record)
{
    // Checked once here, because ReadImagePart reads at fixed offsets without a check of its own.
    if (!record.Bytes().Contains(0, RecordSize))
    {
        VX_LOG(ResLog, misc::LogError, "Image asset '%s' has a short record", record.GetId().CStr());
        return nullptr;
    }
    auto desc = std::make_unique<CImageAssetDesc>(record);
    desc->ReadImagePart(record.Bytes(), true);
    return desc;
}

uint16_t CImageAssetDesc::ParseInternalFormat(std::string_view text)
{
    for (size_t i = 0; i < std::size(s_InternalFormats); ++i)
    {
        if (text == s_InternalFormats[i])
            return static_cast<uint16_t>(i + 1);
    }
    return 0;
}

CImageAssetDesc::CImageAssetDesc(const CImageAssetDesc& other)
    : CXmlAssetDesc(), m_ImageSize(other.m_ImageSize), m_LogicalSize(other.m_LogicalSize),
      m_LogicalPos(other.m_LogicalPos), m_InitialSize(other.m_InitialSize), m_TexRect(other.m_TexRect),
      m_InternalFormat(other.m_InternalFormat), m_ImageFlags(other.m_ImageFlags),
      m_Validated(other.m_Validated)
{
    // The base part is default constructed above and gets its contents through this call.
    CopyFrom(other);
}

bool CImageAssetDesc::OnDescAttribute(std::string_view name, std::string_view value)
{
    if (name == "file")
        SetFirstFile(ReadIdAttribute(value));
    else if (name == "atlas")
        SetSecondFile(ReadIdAttribute(value));
    else if (name == "internal_format")
        m_InternalFormat = ParseInternalFormat(value);
    return true;
}

// Resets the member that matches the element and binds it for the reader, so a repeated element
// starts from defaults. Unknown elements leave the binding untouched and still count as success.
bool CImageAssetDesc::OnDescChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding)
{
    const std::string_view name = stack[depth].Name();
    CXmlSelfLoadedData* target = nullptr;
    if (name == "image_size")
        target = &(m_ImageSize = CXmlSize());
    else if (name == "logical_size")
        target = &(m_LogicalSize = CXmlSize());
    else if (name == "logical_pos")
        target = &(m_LogicalPos = CXmlPos());
    else if (name == "initial_size")
        target = &(m_InitialSize = CXmlSize());
    if (target)
    {
        binding.object = target;
        binding.name = IdString(name);
    }
    return true;
}

void CImageAssetDesc::Reset()
{
    // The validation word is carried over the reset, while the sizes, rectangle, format and flags
    // return to their defaults.
    const uint32_t validated = m_Validated;
    TakeSizesOf(CImageAssetDesc());
    m_TexRect = Rect{};
    m_InternalFormat = 0;
    m_ImageFlags = 0;
    m_Validated = validated;
    CXmlAssetDesc::Reset();
}

bool CImageAssetDesc::Equals(const CXmlAssetDesc& other) const
{
    const auto& image = static_cast<const CImageAssetDesc&>(other);
    // Both sides must be validated, since Validate fills in sizes that may have been left out. The
    // texture rectangle is not compared.
    return IsValidated() && image.IsValidated() && GetType() == other.GetType() &&
           m_ImageSize == image.m_ImageSize && m_LogicalSize == image.m_LogicalSize &&
           m_LogicalPos == image.m_LogicalPos && m_InitialSize == image.m_InitialSize &&
           m_InternalFormat == image.m_InternalFormat && m_ImageFlags == image.m_ImageFlags;
}

void CImageAssetDesc::ReadImagePart(const misc::CByteView& record, bool keepValidated)
{
    m_ImageSize.Read(record, ImageSizeOffset);
    m_LogicalSize.Read(record, LogicalSizeOffset);
    m_LogicalPos.Read(record, LogicalPosOffset);
    m_InitialSize.Read(record, InitialSizeOffset);
    for (uint32_t side = 0; side < 4; ++side)
        m_TexRect[side] = std::bit_cast<float>(record.U32(TexRectOffset + 4 * side));
    m_InternalFormat = record.U16(InternalFormatOffset);
    m_ImageFlags = record.U16(ImageFlagsOffset);
    // Older animated records pass false, which stores 0 and makes Validate compute the rectangle
    // again.
    m_Validated = keepValidated ? record.U32(ValidatedOffset) : 0;
}

void CImageAssetDesc::WriteRecord(uint8_t* out) const
{
    CXmlAssetDesc::WriteRecord(out);
    m_ImageSize.Write(out + ImageSizeOffset);
    m_LogicalSize.Write(out + LogicalSizeOffset);
    m_LogicalPos.Write(out + LogicalPosOffset);
    m_InitialSize.Write(out + InitialSizeOffset);
    for (uint32_t side = 0; side < 4; ++side)
        misc::WriteLeU32(out + TexRectOffset + 4 * side, std::bit_cast<uint32_t>(m_TexRect[side]));
    misc::WriteLeU16(out + InternalFormatOffset, m_InternalFormat);
    misc::WriteLeU16(out + ImageFlagsOffset, m_ImageFlags);
    misc::WriteLeU32(out + ValidatedOffset, m_Validated);
}

// The second file holds the id from the atlas attribute.
void CImageAssetDesc::CollectLookups(std::vector<IdString>& out) const
{
    if (!GetSecondFile().IsEmpty())
        out.push_back(GetSecondFile());
}

// Copies the four declared measures and nothing else, so the rectangle and the validation word of
// this object stay as they were.
void CImageAssetDesc::TakeSizesOf(const CImageAssetDesc& other)
{
    m_ImageSize = other.m_ImageSize;
    m_LogicalSize = other.m_LogicalSize;
    m_LogicalPos = other.m_LogicalPos;
    m_InitialSize = other.m_InitialSize;
}

void CImageAssetDesc::LogDeclarationError() const
{
    VX_LOG(ResLog, misc::LogError, "Error in resource declaration: \"%s\"", GetId().CStr());
}

// Needs no other image, so the lookup is ignored here; the animated descriptor uses it before
// calling this.
void CImageAssetDesc::Validate(const ImageLookup&)
{
    if (IsValidated())
        return;
    // A complete logical size selects a part of the image, while a zero on either side means the
    // whole image.
    if (m_LogicalSize.width != 0 && m_LogicalSize.height != 0)
    {
        if (m_ImageSize.IsZero())
        {
            LogDeclarationError();
            m_TexRect = WholePicture;
        }
        else
        {
            const float w = m_ImageSize.width;
            const float h = m_ImageSize.height;
            // The rectangle holds left, top, right and bottom as fractions: a 100 x 50 part at
            // (50, 25) of a 200 x 100 image gives {0.25, 0.25, 0.75, 0.75}.
            m_TexRect = {m_LogicalPos.x / w, m_LogicalPos.y / h, (m_LogicalPos.x + m_LogicalSize.width) / w,
                         (m_LogicalPos.y + m_LogicalSize.height) / h};
        }
    }
    else
    {
        // A position without a size is reported and then dropped, as the whole image is used.
        if (m_LogicalPos.x != 0 || m_LogicalPos.y != 0)
            LogDeclarationError();
        m_LogicalSize = m_ImageSize;
        m_LogicalPos = CXmlPos();
        m_TexRect = WholePicture;
    }
    // Must follow the branches above, which may have just set the logical size.
    if (m_InitialSize.IsZero())
        m_InitialSize = m_LogicalSize;
    m_Validated = 1;
}

} // namespace vx::res
