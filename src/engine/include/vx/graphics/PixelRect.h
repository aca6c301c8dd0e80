#pragma once

#include <cstdint>

namespace vx::graphics
{

// A rectangle of a surface in its pixels.
struct CPixelRect
{
    int16_t m_X = 0;
    int16_t m_Y = 0;
    int16_t m_Width = 0;
    int16_t m_Height = 0;

    bool operator==(const CPixelRect&) const = default;
};

} // namespace vx::graphics
