#pragma once

#include <cstdint>

namespace vx::graphics
{

// A layout rectangle of the text renderer, integer pixels of the current transform.
struct CTextRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const CTextRect&) const = default;
};

} // namespace vx::graphics
