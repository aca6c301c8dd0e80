#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vx::anim
{

// The clip block header: u32 block size, u32 flags (bit 0 absolute transform), f32 x, y, w, h of the
// design rectangle; the object records follow, ended by a zero word.
struct SClipBlockLayout
{
    static constexpr uint32_t SizeOffset = 0;
    static constexpr uint32_t FlagsOffset = 4;
    static constexpr uint32_t RectOffset = 8;
    static constexpr uint32_t HeaderSize = 24;
    static constexpr uint32_t MinBlockSize = HeaderSize + 4;
    static constexpr uint32_t AbsoluteTransform = 1;
};

// Compiles clip XML into one flat clip block whose first u32 is its size in bytes. This build knows the
// header only: it comes from the root element's "x", "y", "w", "h" and "absolute_transform", and no
// object record follows. False, with no block, when the text is not well-formed XML.
bool ParseClipsXml(const char* text, size_t size, std::unique_ptr<std::byte[]>& out);

} // namespace vx::anim
