#pragma once

#include "vx/imagelib/ImageDecoder.h"
#include "vx/imagelib/MemorySource.h"

namespace vx::imagelib
{

// PNG through libpng. Palette, gray and transparency chunks expand to BGRA; 16-bit gray (with or without
// alpha) is scaled to 8 bits; 16-bit RGB and RGBA are refused. Interlaced images are read in all passes.
class CPngDecoder final : public CImageDecoder
{
public:
    bool ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height) override;
    bool Decode(std::span<const uint8_t> data, CDecodedImage& image) override;

private:
    CMemorySource m_Source;
};

} // namespace vx::imagelib
