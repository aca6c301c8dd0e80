#pragma once

#include "vx/imagelib/ImageDecoder.h"

namespace vx::imagelib
{

// BMP through CBmpReader. Alpha is 255 minus the reader's alpha: images of up to 24 bits come out opaque,
// and 32-bit images that store real alpha come out with it inverted.
class CBmpDecoder final : public CImageDecoder
{
public:
    bool ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height) override;
    bool Decode(std::span<const uint8_t> data, CDecodedImage& image) override;
};

} // namespace vx::imagelib
