/*
 * Builds animated image descriptors from three record generations or from XML, and writes them
 * back in the newest layout. FromRecord picks a reader by asset type, and LoadAnimationData fills
 * the same members through the attribute and child element callbacks. Validate then turns the
 * declared sizes, frames and delays into final sizes, texture rectangles and a total time, and
 * sets m_AnimValidated. Equals depends on that step, so descriptors are compared after validation.
 */
#include "vx/res/AnimImageAssetDescV3.h"

#include "vx/misc/Log.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/IdRecord.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlBinding.h"

#include <algorithm>
#include <bit>

namespace vx::res
{
namespace
{

// The first animated generation: an old frames block {slot, 64 x {slot, u16 x, u16 y}, 64 rectangles,
// frame size}, then either layout A {initial frame size, u32 count, sequence} or B {u32 count, sequence,
// initial frame size}.
struct SLayoutV1
{
    static constexpr uint32_t OldFramesOffset = 556;
    static constexpr uint32_t OldFrameSize = 8;
    // The 64 old frames end here, 556 + 64 * 8 = 1068, and the 64 rectangles of 16 bytes end at
    // 1068 + 1024 = 2092, where the frame size starts.
    static constexpr uint32_t RectsOffset = 1068;
    static constexpr uint32_t FrameSizeOffset = 2092;

    uint32_t initialFrameSize;
    uint32_t count;
    uint32_t sequence;
};

constexpr SLayoutV1 s_LayoutA = {2100, 2108, 2112};
// Both layouts end at the same offset: the sequence takes 4164 - 2104 = 2060 bytes, so A ends at
// 2112 + 2060 = 4172 and B at 4164 + 8 = 4172. The record size therefore cannot tell them apart,
// and the contents have to.
constexpr SLayoutV1 s_LayoutB = {4164, 2100, 2104};

// Layout A is taken whenever its fields are plausible.
bool IsPlausibleLayoutA(const misc::CByteView& record)
{
    // Under layout B the bytes tested here as A's size and count, 2104 to 2111, belong to the
    // sequence block, so ordinary values there are the sign of A.
    const uint64_t sequence = s_LayoutA.sequence;
    return record.U16(s_LayoutA.initialFrameSize + 6) <= 4096 &&
           record.U16(s_LayoutA.initialFrameSize + 4) <= 4096 &&
           record.U32(s_LayoutA.count) <= CXmlAnimPartsV2::MaxFrames &&
           record.U16(sequence + CXmlAnimSequence::CountOffset) <= CXmlAnimSequence::MaxItems &&
           record.U16(sequence + CXmlAnimSequence::TypeOffset) <= 6;
}

// Ties an asset type to the smallest record it may have and to the member function that reads that
// layout.
struct SGeneration
{
    const IdString* type;
    uint32_t recordSize;
    void (CAnimImageAssetDescV3::*read)(const misc::CByteView&);
};

// The second generation: the current frames and sequence blocks right after the image part.
constexpr uint32_t s_FramesOffsetV2 = CImageAssetDesc::RecordSize;
// ReadV2 uses offsets added up from these block sizes, so a change to one of them must stop the
// build rather than shift the reads.
static_assert(s_FramesOffsetV2 + CXmlAnimPartsV2::RecordSize + CXmlAnimSequence::RecordSize ==
              CAnimImageAssetDescV3::RecordSizeV2);

const IdString s_AnimationDataElement("AnimationData");

} // namespace

std::unique_ptr<CAnimImageAssetDescV3> CAnimImageAssetDescV3::FromRecord(const CAssetRecordView& record)
{
    const SGeneration generations[] = {
        {&AssetTypeAnimatedImage3, RecordSize, &CAnimImageAssetDescV3::ReadV3},
        {&AssetTypeAnimatedImage2, RecordSizeV2, &CAnimImageAssetDescV3::ReadV2},
        {&AssetTypeAnimatedImage, RecordSizeV1, &CAnimImageAssetDescV3::ReadV1}};
    for (const SGeneration& generation : generations)
    {
        if (!(record.GetType() == *generation.type))
            continue;
        // A matching type with too few bytes ends the search and falls through to the shared error
        // and the null result. Longer records are accepted.
        if (!record.Bytes().Contains(0, generation.recordSize))
            break;
        auto desc = std::make_unique<CAnimImageAssetDescV3>(record);
        (desc.get()->*generation.read)(record.Bytes());
        return desc;
    }
    VX_LOG(ResLog, misc::LogError, "Animated image asset '%s' has a short or unknown record",
           record.GetId().CStr());
    return nullptr;
}

void CAnimImageAssetDescV3::ReadV3(const misc::CByteView& record)
{
    ReadImagePart(record, true);
    // An unreadable id becomes empty, which Validate and CollectLookups treat as having no base
    // image.
    if (!ReadIdRecord(record, BaseImageOffset, m_BaseImage))
        m_BaseImage = IdString();
    m_Frames.Read(record, FramesOffset);
    m_Sequence.Read(record, SequenceOffset);
    m_AnimValidated = record.U32(AnimValidatedOffset);
    m_OwnFrameSize = record.U32(OwnFrameSizeOffset);
}

// Passing false leaves the image part unvalidated, so its texture rectangle is computed again by
// Validate. This layout supplies no base image and no animation validation word.
void CAnimImageAssetDescV3::ReadV2(const misc::CByteView& record)
{
    ReadImagePart(record, false);
    m_Frames.Read(record, s_FramesOffsetV2);
    m_Sequence.Read(record, s_FramesOffsetV2 + CXmlAnimPartsV2::RecordSize);
}

void CAnimImageAssetDescV3::ReadV1(const misc::CByteView& record)
{
    ReadImagePart(record, false);
    const SLayoutV1& layout = IsPlausibleLayoutA(record) ? s_LayoutA : s_LayoutB;
    m_Frames.frameSize.Read(record, SLayoutV1::FrameSizeOffset);
    m_Frames.initialFrameSize.Read(record, layout.initialFrameSize);
    // Layout B is taken without any test of its own, so the count is limited here before it
    // indexes the fixed frame and rectangle arrays.
    m_Frames.count = std::min(record.U32(layout.count), CXmlAnimPartsV2::MaxFrames);
    for (uint32_t i = 0; i < m_Frames.count; ++i)
    {
        // Old entries hold a position without a size; Validate gives frames with a zero width or
        // height the common frame size. For i = 2 the entry is at 556 + 16 = 572 and its rectangle
        // at 1068 + 32 = 1100.
        CXmlPos position;
        position.Read(record, SLayoutV1::OldFramesOffset + i * SLayoutV1::OldFrameSize);
        m_Frames.frames[i].x = position.x;
        m_Frames.frames[i].y = position.y;
        for (uint32_t side = 0; side < 4; ++side)
            m_Frames.rects[i][side] =
                std::bit_cast<float>(record.U32(SLayoutV1::RectsOffset + i * 16 + side * 4));
    }
    m_Sequence.Read(record, layout.sequence);
}

CAnimImageAssetDescV3::CAnimImageAssetDescV3(const CAnimImageAssetDescV3& other)
    : CImageAssetDesc(other), m_BaseImage(other.m_BaseImage), m_Frames(other.m_Frames),
      m_Sequence(other.m_Sequence), m_AnimValidated(other.m_AnimValidated),
      m_OwnFrameSize(other.m_OwnFrameSize)
{
}

bool CAnimImageAssetDescV3::LoadAnimationData(std::string_view xml)
{
    const Result result = LoadXmlObject(*this, s_AnimationDataElement, xml);
    // Cleared on failure too, because the parse may already have replaced some members. The next
    // Validate then works on what is there now.
    m_AnimValidated = 0;
    if (result == ResOk)
        return true;
    VX_LOG(ResLog, misc::LogError, "Can not load animation data for asset '%s'.", GetId().CStr());
    return false;
}

bool CAnimImageAssetDescV3::OnDescAttribute(std::string_view name, std::string_view value)
{
    if (name == "image")
        m_BaseImage = ReadIdAttribute(value);
    return CImageAssetDesc::OnDescAttribute(name, value);
}

bool CAnimImageAssetDescV3::OnDescChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding)
{
    const std::string_view name = stack[depth].Name();
    CXmlSelfLoadedData* target = nullptr;
    if (name == "frames")
    {
        // Cleared before binding, so that a repeated element starts over instead of adding to the
        // earlier frames.
        m_Frames.ClearFrames();
        target = &m_Frames;
    }
    else if (name == "sequence")
    {
        m_Sequence.Reset();
        target = &m_Sequence;
    }
    else if (name == "initial_frame_size")
    {
        // The assignment yields the member itself, so it is first set to its default and then
        // becomes the target for the element's own attributes.
        target = &(m_Frames.initialFrameSize = CXmlSize());
    }
    if (!target)
        return CImageAssetDesc::OnDescChildElement(stack, depth, binding);
    // The binding tells the XML reader which object receives the contents of this element.
    binding.object = target;
    binding.name = IdString(name);
    return true;
}

// Leaves m_AnimValidated alone; LoadAnimationData clears it after parsing.
void CAnimImageAssetDescV3::Reset()
{
    m_BaseImage = IdString();
    m_Frames = CXmlAnimPartsV2();
    m_Sequence.Reset();
    CImageAssetDesc::Reset();
}

bool CAnimImageAssetDescV3::Equals(const CXmlAssetDesc& other) const
{
    const auto& anim = static_cast<const CAnimImageAssetDescV3&>(other);
    // A descriptor that is not validated equals nothing, not even itself, since totals and frame
    // sizes are settled by Validate.
    if (!IsOwned() || !anim.IsOwned() || !IsAnimationValidated() || !anim.IsAnimationValidated() ||
        !CImageAssetDesc::Equals(other) || m_OwnFrameSize != anim.m_OwnFrameSize ||
        m_Frames.count != anim.m_Frames.count || m_Sequence.type != anim.m_Sequence.type ||
        m_Sequence.count != anim.m_Sequence.count || m_Sequence.total != anim.m_Sequence.total ||
        !(m_BaseImage == anim.m_BaseImage))
        return false;
    // The counts were found equal above, so the range of this object also bounds the other one.
    const auto frameEnd = m_Frames.frames.begin() + m_Frames.count;
    const auto itemEnd = m_Sequence.items.begin() + m_Sequence.count;
    return std::equal(m_Frames.frames.begin(), frameEnd, anim.m_Frames.frames.begin()) &&
           std::equal(m_Sequence.items.begin(), itemEnd, anim.m_Sequence.items.begin());
}

void CAnimImageAssetDescV3::WriteRecord(uint8_t* out) const
{
    CImageAssetDesc::WriteRecord(out);
    WriteIdRecord(m_BaseImage, out + BaseImageOffset);
    m_Frames.Write(out + FramesOffset);
    m_Sequence.Write(out + SequenceOffset);
    misc::WriteLeU32(out + AnimValidatedOffset, m_AnimValidated);
    misc::WriteLeU32(out + OwnFrameSizeOffset, m_OwnFrameSize);
}

void CAnimImageAssetDescV3::CollectLookups(std::vector<IdString>& out) const
{
    if (!m_BaseImage.IsEmpty())
        out.push_back(m_BaseImage);
    CImageAssetDesc::CollectLookups(out);
}

void CAnimImageAssetDescV3::LogIncomplete() const
{
    VX_LOG(ResLog, misc::LogError, "Animated texture has incomplete declaration: \"%s\"", GetId().CStr());
}

// Repairs faulty declarations with fallback values and logs them instead of failing. The order
// matters: image sizes first, then the frame size, then the frames that inherit it, and the
// sequence time last.
void CAnimImageAssetDescV3::Validate(const ImageLookup& lookup)
{
    if (IsAnimationValidated())
        return;
    // The base image's sizes must be in place before the image part is validated, because that
    // step derives the logical size and texture rectangle from them. When the lookup finds
    // nothing, the descriptor keeps its own sizes.
    if (!m_BaseImage.IsEmpty() && lookup)
    {
        if (const CImageAssetDesc* base = lookup(m_BaseImage))
            TakeSizesOf(*base);
    }
    CImageAssetDesc::Validate(lookup);

    CXmlSize& frameSize = m_Frames.frameSize;
    if (frameSize.IsZero() || frameSize.width == 0xFFFF || frameSize.height == 0xFFFF)
    {
        LogIncomplete();
        frameSize = CXmlSize(32, 32);
    }
    if (m_Frames.count < 2 || m_Sequence.count < 2)
        LogIncomplete();
    // Runs after the fallback above, so a missing initial size can also become 32 x 32.
    if (m_Frames.initialFrameSize.IsZero())
        m_Frames.initialFrameSize = frameSize;

    const CXmlSize& picture = GetImageSize();
    bool declarationError = false;
    for (uint32_t i = 0; i < m_Frames.count; ++i)
    {
        CXmlAnimPart& frame = m_Frames.frames[i];
        // A frame's own size counts when both sides are set. A frame of 10 x 0 gets both sides
        // from the common size, so the 10 is dropped.
        if (frame.width != 0 && frame.height != 0)
        {
            m_OwnFrameSize = 1;
        }
        else
        {
            frame.width = frameSize.width;
            frame.height = frameSize.height;
        }
        // Without a picture size there is nothing to divide by, so the frame shows the whole
        // picture. The error is logged once after the loop, not per frame.
        if (picture.IsZero())
        {
            declarationError = true;
            m_Frames.rects[i] = WholePicture;
            continue;
        }
        const float w = picture.width;
        const float h = picture.height;
        // Edges are fractions of the picture: a 64 x 32 frame at (64, 32) in a 256 x 128 picture
        // gives {0.25, 0.25, 0.5, 0.5}.
        m_Frames.rects[i] = {frame.x / w, frame.y / h, (frame.x + frame.width) / w,
                             (frame.y + frame.height) / h};
    }
    if (declarationError)
        LogDeclarationError();

    m_Sequence.total = 0;
    for (uint32_t i = 0; i < m_Sequence.count; ++i)
        m_Sequence.total += m_Sequence.items[i].delay;
    // Keeps the total nonzero, also for an empty sequence. Three delays of 0 become 100, 0, 0 with
    // a total of 100.
    if (m_Sequence.total == 0)
    {
        VX_LOG(ResLog, misc::LogError, "Animated texture has wrong animation time: \"%s\"", GetId().CStr());
        m_Sequence.total = 100;
        m_Sequence.items[0].delay = 100;
    }
    m_AnimValidated = 1;
}

} // namespace vx::res
