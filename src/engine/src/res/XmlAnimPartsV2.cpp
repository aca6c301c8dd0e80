/*
 * Holds the frames of an animation with a rectangle per frame and two frame sizes. XML attributes
 * go to frameSize and child elements to the frames, while the record form stores all array slots
 * at fixed offsets, used or not.
 */
#include "vx/res/XmlAnimPartsV2.h"

#include "FrameElements.h"

#include <algorithm>
#include <bit>

namespace vx::res
{
bool CXmlAnimPartsV2::OnAttribute(misc::XmlElement* stack, int depth, std::string_view name,
                                  std::string_view value, bool utf8)
{
    return frameSize.OnAttribute(stack, depth, name, value, utf8);
}

bool CXmlAnimPartsV2::OnChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding)
{
    return BindNextFrame(stack, depth, binding, frames, count, "Too much frames, %d max");
}

void CXmlAnimPartsV2::ClearFrames()
{
    // Saved across the assignment, which resets every other member to its default.
    const CXmlSize initial = initialFrameSize;
    *this = CXmlAnimPartsV2();
    initialFrameSize = initial;
}

void CXmlAnimPartsV2::Read(const misc::CByteView& record, uint64_t offset)
{
    for (uint32_t i = 0; i < MaxFrames; ++i)
    {
        frames[i].Read(record, offset + FramesOffset + i * CXmlAnimPart::RecordSize);
        // Four floats of 4 bytes make 16 per frame, so side 3 of frame 2 lies at RectsOffset + 44.
        // The bit cast keeps the stored pattern exactly.
        for (uint32_t side = 0; side < 4; ++side)
            rects[i][side] = std::bit_cast<float>(record.U32(offset + RectsOffset + i * 16 + side * 4));
    }
    frameSize.Read(record, offset + FrameSizeOffset);
    initialFrameSize.Read(record, offset + InitialFrameSizeOffset);
    // Clamped so that a count from the record cannot exceed the arrays.
    count = std::min(record.U32(offset + CountOffset), MaxFrames);
}

void CXmlAnimPartsV2::Write(uint8_t* out) const
{
    misc::WriteLeU32(out, 0);
    for (uint32_t i = 0; i < MaxFrames; ++i)
    {
        frames[i].Write(out + FramesOffset + i * CXmlAnimPart::RecordSize);
        for (uint32_t side = 0; side < 4; ++side)
            misc::WriteLeU32(out + RectsOffset + i * 16 + side * 4, std::bit_cast<uint32_t>(rects[i][side]));
    }
    frameSize.Write(out + FrameSizeOffset);
    initialFrameSize.Write(out + InitialFrameSizeOffset);
    misc::WriteLeU32(out + CountOffset, count);
}

} // namespace vx::res
