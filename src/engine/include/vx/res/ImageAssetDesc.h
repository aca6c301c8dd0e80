#pragma once

#include "vx/res/XmlAssetDesc.h"
#include "vx/res/XmlPos.h"
#include "vx/res/XmlSize.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace vx::res
{

// The descriptor of a still image or an atlas rectangle ("Image", "Atlas"): the image file or the atlas
// it lies in, the picture's size, the visible (logical) rectangle, the pixel format and, once validated,
// its texture rectangle. Record of 552 bytes after the common head ("file" at 196, "atlas" at 292).
class CImageAssetDesc : public CXmlAssetDesc
{
public:
    static constexpr uint32_t ImageSizeOffset = 496;
    static constexpr uint32_t LogicalSizeOffset = 504;
    static constexpr uint32_t LogicalPosOffset = 512;
    static constexpr uint32_t InitialSizeOffset = 520;
    static constexpr uint32_t TexRectOffset = 528;
    static constexpr uint32_t InternalFormatOffset = 544;
    static constexpr uint32_t ImageFlagsOffset = 546;
    static constexpr uint32_t ValidatedOffset = 548;
    static constexpr uint32_t RecordSize = 552;

    using Rect = std::array<float, 4>; // left, top, right, bottom as fractions of the picture
    // The descriptor of another image asset by id, or null.
    using ImageLookup = std::function<const CImageAssetDesc*(const IdString&)>;

    static constexpr Rect WholePicture = {0.0f, 0.0f, 1.0f, 1.0f};

    using CXmlAssetDesc::CXmlAssetDesc;
    CImageAssetDesc() = default;
    // The head, the sizes, the rectangle, format, flags and the validated flag; the copy is owned.
    CImageAssetDesc(const CImageAssetDesc& other);
    CImageAssetDesc& operator=(const CImageAssetDesc&) = delete;

    // An "Image" or "Atlas" record: null, with a level-3 line, when the view is shorter than the record.
    static std::unique_ptr<CImageAssetDesc> FromRecord(const CAssetRecordView& record);
    // The value of an "internal_format" text ("BGRA8" 1 ... "A8" 16), 0 for any other text.
    static uint16_t ParseInternalFormat(std::string_view text);

    uint32_t GetDescSize() const override { return RecordSize; }
    bool OnDescAttribute(std::string_view name, std::string_view value) override;
    bool OnDescChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding) override;
    void Reset() override;
    bool Equals(const CXmlAssetDesc& other) const override;
    void WriteRecord(uint8_t* out) const override;
    // The atlas, when this is one of its rectangles.
    void CollectLookups(std::vector<IdString>& out) const override;

    // Completes the descriptor once: the logical rectangle defaults to the whole picture and gives the
    // texture rectangle; the initial size defaults to the logical size. Faults are logged and repaired.
    virtual void Validate(const ImageLookup& lookup);

    const CXmlSize& GetImageSize() const { return m_ImageSize; }
    const CXmlSize& GetLogicalSize() const { return m_LogicalSize; }
    const CXmlPos& GetLogicalPos() const { return m_LogicalPos; }
    const CXmlSize& GetInitialSize() const { return m_InitialSize; }
    const Rect& GetTexRect() const { return m_TexRect; }
    uint16_t GetInternalFormat() const { return m_InternalFormat; }
    uint16_t GetImageFlags() const { return m_ImageFlags; }
    bool IsValidated() const { return m_Validated != 0; }

    void SetImageSize(const CXmlSize& size) { m_ImageSize = size; }
    void SetLogicalSize(const CXmlSize& size) { m_LogicalSize = size; }
    void SetLogicalPos(const CXmlPos& pos) { m_LogicalPos = pos; }
    void SetInitialSize(const CXmlSize& size) { m_InitialSize = size; }
    void SetInternalFormat(uint16_t format) { m_InternalFormat = format; }

protected:
    // The image part of a record of any generation; `keepValidated` false for converted records.
    void ReadImagePart(const misc::CByteView& record, bool keepValidated);
    // The sizes and position another image describes.
    void TakeSizesOf(const CImageAssetDesc& other);
    void LogDeclarationError() const;

private:
    CXmlSize m_ImageSize;
    CXmlSize m_LogicalSize;
    CXmlPos m_LogicalPos;
    CXmlSize m_InitialSize;
    Rect m_TexRect{};
    uint16_t m_InternalFormat = 0;
    uint16_t m_ImageFlags = 0;
    uint32_t m_Validated = 0;
};

} // namespace vx::res
