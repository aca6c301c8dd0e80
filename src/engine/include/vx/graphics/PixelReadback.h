#pragma once

#include <cstdint>

namespace vx::graphics
{

class CTexture;

// The BGRA pixel of a frame under a point of the texture's logical coordinates (Texture::GetPixelAddress),
// reading the surface back from the device once when it has no copy in memory; null outside the frame.
// The surface is made resident first: uploading frees a loaded copy, which would drop the one read back.
const uint8_t* ReadBackPixel(const CTexture& texture, uint32_t x, uint32_t y, int32_t frame);

} // namespace vx::graphics
