#pragma once

#include <vpx/vpx_image.h>

#include <cstdint>

namespace vx::graphics
{

// Decoder pictures to 32-bit BGRA (bytes blue, green, red, alpha; rows width * 4 bytes apart). Only the
// overlap of the destination and the pictures is written; a missing picture writes nothing. Each plane is
// read with its own stride.
void ConvertI420ToBgra(uint8_t* destination, const vpx_image_t* image, uint32_t width, uint32_t height);

// As above, with the alpha byte taken from the mask picture's luma at the same pixel.
void ConvertI420AlphaToBgra(uint8_t* destination, const vpx_image_t* colour, const vpx_image_t* alpha,
                            uint32_t width, uint32_t height);

} // namespace vx::graphics
