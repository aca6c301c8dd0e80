#pragma once

#include "vx/imagelib/DecodedImage.h"

#include <cstdint>
#include <span>

namespace vx::imagelib
{

// Base of the format decoders. A decoder is made per call and always held by a shared pointer created for
// its concrete class, so the destructor need not be virtual.
class CImageDecoder
{
public:
    // Reads only what the size needs.
    virtual bool ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height) = 0;
    // Fills the image on success; on failure the image is left as it was.
    virtual bool Decode(std::span<const uint8_t> data, CDecodedImage& image) = 0;

protected:
    ~CImageDecoder() = default;
};

} // namespace vx::imagelib
