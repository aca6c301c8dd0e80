#pragma once

#include "Touch.h"

#include "vx/imagelib/DecodedImage.h"
#include "vx/imagelib/ImageDecoder.h"

#include <cstdlib>
#include <span>

namespace vx::fuzz
{

// One image decoder over any bytes: the size read alone, then a whole decode. A decode that succeeds must
// agree with the size read and fill every pixel of every frame.
inline int DecodeImage(imagelib::CImageDecoder& decoder, const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    uint32_t width = 0;
    uint32_t height = 0;
    const bool sized = decoder.ReadInfo(bytes, width, height);
    imagelib::CDecodedImage image;
    if (!decoder.Decode(bytes, image))
        return 0;
    if (image.GetFrameCount() == 0 || (sized && (image.GetWidth() != width || image.GetHeight() != height)))
        std::abort();
    Touch(image.GetPixels(), image.GetFrameSize() * image.GetFrameCount());
    return 0;
}

} // namespace vx::fuzz
