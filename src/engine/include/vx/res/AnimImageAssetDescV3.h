#pragma once

#include "vx/res/ImageAssetDesc.h"
#include "vx/res/XmlAnimPartsV2.h"
#include "vx/res/XmlAnimSequence.h"

#include <memory>
#include <string_view>

namespace vx::res
{

// The descriptor of an animated image: a strip of frames inside one picture and the sequence that
// plays them, optionally over the sizes of another image asset ("image"). Record of 4788 bytes, the
// layout of "AnimatedImage.3"; "AnimatedImage.2" (4684) and "AnimatedImage" (4172, two layouts) are
// read and converted.
class CAnimImageAssetDescV3 final : public CImageAssetDesc
{
public:
    static constexpr uint32_t BaseImageOffset = 552;
    static constexpr uint32_t FramesOffset = 648;
    static constexpr uint32_t SequenceOffset = FramesOffset + CXmlAnimPartsV2::RecordSize;
    static constexpr uint32_t AnimValidatedOffset = SequenceOffset + CXmlAnimSequence::RecordSize;
    static constexpr uint32_t OwnFrameSizeOffset = AnimValidatedOffset + 4;
    static constexpr uint32_t RecordSize = OwnFrameSizeOffset + 4;
    static_assert(SequenceOffset == 2720 && AnimValidatedOffset == 4780 && RecordSize == 4788);

    static constexpr uint32_t RecordSizeV2 = 4684;
    static constexpr uint32_t RecordSizeV1 = 4172;

    using CImageAssetDesc::CImageAssetDesc;
    CAnimImageAssetDescV3() = default;
    // A full copy, both validated flags included; the copy is owned.
    CAnimImageAssetDescV3(const CAnimImageAssetDescV3& other);
    CAnimImageAssetDescV3& operator=(const CAnimImageAssetDescV3&) = delete;

    // A record of any animated generation, chosen by its type name: null, with a level-3 line, for a
    // view shorter than that generation's record or another type.
    static std::unique_ptr<CAnimImageAssetDescV3> FromRecord(const CAssetRecordView& record);

    // Binds an "AnimationData" XML text onto this descriptor; the animation part is then no longer
    // validated. False, with "Can not load animation data for asset '%s'.", when the reading fails.
    bool LoadAnimationData(std::string_view xml);

    uint32_t GetDescSize() const override { return RecordSize; }
    bool OnDescAttribute(std::string_view name, std::string_view value) override;
    bool OnDescChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding) override;
    void Reset() override;
    bool Equals(const CXmlAssetDesc& other) const override;
    void WriteRecord(uint8_t* out) const override;
    // The base image and the atlas.
    void CollectLookups(std::vector<IdString>& out) const override;
    // Takes the base image's sizes through `lookup`, validates the image part, then repairs and
    // completes the frames and the sequence.
    void Validate(const ImageLookup& lookup) override;

    const IdString& GetBaseImage() const { return m_BaseImage; }
    const CXmlAnimPartsV2& GetFrames() const { return m_Frames; }
    const CXmlAnimSequence& GetSequence() const { return m_Sequence; }
    // For descriptors built in code; Validate completes them.
    CXmlAnimPartsV2& Frames() { return m_Frames; }
    CXmlAnimSequence& Sequence() { return m_Sequence; }
    bool IsAnimationValidated() const { return m_AnimValidated != 0; }
    bool HasOwnFrameSizes() const { return m_OwnFrameSize != 0; }

private:
    void ReadV3(const misc::CByteView& record);
    void ReadV2(const misc::CByteView& record);
    void ReadV1(const misc::CByteView& record);
    void LogIncomplete() const;

    IdString m_BaseImage;
    CXmlAnimPartsV2 m_Frames;
    CXmlAnimSequence m_Sequence;
    uint32_t m_AnimValidated = 0;
    uint32_t m_OwnFrameSize = 0;
};

} // namespace vx::res
