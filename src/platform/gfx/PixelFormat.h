#pragma once

#include "platform/gfx/Types.h"

#include <cstddef>
#include <cstdint>

namespace vx::platform::gfx
{

// Layout of one texture level in the device's formats: rows of pixels, or rows of 4 x 4 blocks.
struct LevelLayout
{
    uint32_t pitch = 0; // bytes per row (of pixels or of blocks)
    uint32_t rows = 0;  // rows of pitch bytes

    size_t Size() const { return static_cast<size_t>(pitch) * rows; }
};

bool IsTextureFormat(Format format);
bool IsBlockFormat(Format format);
LevelLayout LayoutOf(Format format, uint32_t width, uint32_t height);

// Converts one level in the given format to 8-bit blue, green, red, alpha, rows top to bottom.
// DXT blocks decode as the usual S3TC decoders do (integer interpolation, truncated).
void ConvertToBgra8(Format format, uint32_t width, uint32_t height, const uint8_t* source,
                    uint8_t* destination);

} // namespace vx::platform::gfx
