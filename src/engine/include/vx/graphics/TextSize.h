#pragma once

#include <cstdint>

namespace vx::graphics
{

// The measured size of a text, integer pixels.
struct CTextSize
{
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const CTextSize&) const = default;
};

} // namespace vx::graphics
