#pragma once

#include "vx/imagelib/ImageDecoder.h"
#include "vx/imagelib/MemorySource.h"

namespace vx::imagelib
{

// JPEG through libjpeg, fed from memory in 4096-byte steps. Colour and gray sources decode straight to BGRA
// with alpha 255; CMYK is refused. Truncated data ends in a fake end-of-image marker with the library's
// "Premature end of JPEG file" warning.
class CJpegDecoder final : public CImageDecoder
{
public:
    static constexpr size_t kInputStep = 4096;

    bool ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height) override;
    bool Decode(std::span<const uint8_t> data, CDecodedImage& image) override;

private:
    CMemorySource m_Source;
};

} // namespace vx::imagelib
