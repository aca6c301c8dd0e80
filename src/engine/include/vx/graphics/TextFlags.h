#pragma once

#include <cstdint>

namespace vx::graphics
{

// Layout flags of the text renderer.
namespace TextFlags
{
inline constexpr uint32_t SingleLine = 0x0001; // clears the alignment bits and forces no-wrap
inline constexpr uint32_t NoWrap = 0x0002;
inline constexpr uint32_t NoWrapExtra = 0x0004; // accepted with NoWrap, refused with WordWrap
inline constexpr uint32_t WordWrap = 0x0008;
inline constexpr uint32_t Left = 0x0020;
inline constexpr uint32_t Center = 0x0040;
inline constexpr uint32_t Right = 0x0080;
inline constexpr uint32_t Justify = 0x0800;
inline constexpr uint32_t Top = 0x0100;
inline constexpr uint32_t VCenter = 0x0200; // also sets FirstLineTrimmed
inline constexpr uint32_t Bottom = 0x0400;
inline constexpr uint32_t Underline = 0x1000;
inline constexpr uint32_t Strikethrough = 0x2000;
inline constexpr uint32_t FirstLineTrimmed = 0x4000; // line 0 raised by the font's baseline offset

inline constexpr uint32_t AlignmentBits = 0x0FE0;
inline constexpr uint32_t HorizontalBits = Left | Center | Right | Justify;
inline constexpr uint32_t VerticalBits = Top | VCenter | Bottom;
} // namespace TextFlags

} // namespace vx::graphics
