#pragma once

#include "vx/res/XmlAnimPart.h"
#include "vx/res/XmlSize.h"

#include <array>
#include <cstdint>

namespace vx::res
{

// The frames of an animated image. Stored as 2072 bytes: slot, 64 frames, 64 rectangles {left, top,
// right, bottom} as f32 fractions of the picture, frame size, initial frame size, u32 count.
class CXmlAnimPartsV2 final : public CXmlSelfLoadedData
{
public:
    static constexpr uint32_t MaxFrames = 64;
    static constexpr uint32_t FramesOffset = 4;
    static constexpr uint32_t RectsOffset = FramesOffset + MaxFrames * CXmlAnimPart::RecordSize;
    static constexpr uint32_t FrameSizeOffset = RectsOffset + MaxFrames * 16;
    static constexpr uint32_t InitialFrameSizeOffset = FrameSizeOffset + CXmlSize::RecordSize;
    static constexpr uint32_t CountOffset = InitialFrameSizeOffset + CXmlSize::RecordSize;
    static constexpr uint32_t RecordSize = CountOffset + 4;
    static_assert(RectsOffset == 1028 && FrameSizeOffset == 2052 && RecordSize == 2072);

    using Rect = std::array<float, 4>;

    // "width" and "height" set the frame size.
    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override;
    // Each "frame" adds the next frame; a 65th is logged and fails the reading.
    bool OnChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding) override;

    // Everything empty but the initial frame size.
    void ClearFrames();
    // A count above 64 is taken as 64.
    void Read(const misc::CByteView& record, uint64_t offset);
    void Write(uint8_t* out) const;

    std::array<CXmlAnimPart, MaxFrames> frames;
    std::array<Rect, MaxFrames> rects{};
    CXmlSize frameSize;
    CXmlSize initialFrameSize;
    uint32_t count = 0;
};

} // namespace vx::res
