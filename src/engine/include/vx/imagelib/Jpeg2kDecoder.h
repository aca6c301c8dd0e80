#pragma once

#include "vx/imagelib/ImageDecoder.h"
#include "vx/imagelib/MemorySource.h"

namespace vx::imagelib
{

// JPEG 2000 through OpenJPEG: one component is gray, three or more are red, green, blue (and alpha); two
// components are refused. sYCC images are converted to RGB first. Every sample becomes 8 bits.
class CJpeg2kDecoder final : public CImageDecoder
{
public:
    enum CodecKind : int
    {
        Codestream = 0,
        Jp2File = 1,
        JptStream = 2, // not supported by the library: always fails
    };

    explicit CJpeg2kDecoder(CodecKind kind) : m_Kind(kind) {}

    bool ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height) override;
    bool Decode(std::span<const uint8_t> data, CDecodedImage& image) override;

    CodecKind GetKind() const { return m_Kind; }

private:
    const CodecKind m_Kind;
    CMemorySource m_Source;
};

} // namespace vx::imagelib
