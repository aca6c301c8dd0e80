#pragma once

#include <vpx/vpx_encoder.h>

#include <cstdint>
#include <vector>

namespace vx::tools::art
{

// A tightly packed I420 picture: luma rows of width bytes, chroma planes of (width + 1) / 2 by (height + 1)
// / 2.
struct SI420Picture
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> y, u, v;

    SI420Picture() = default;
    SI420Picture(uint32_t w, uint32_t h)
        : width(w), height(h), y(size_t{w} * h), u(ChromaSize(w, h)), v(ChromaSize(w, h))
    {
    }
    uint32_t ChromaWidth() const { return (width + 1) / 2; }
    static size_t ChromaSize(uint32_t w, uint32_t h) { return size_t{(w + 1) / 2} * ((h + 1) / 2); }
};

// Copies picture into an allocated image of its size, row by row (the image's strides may be padded).
void WriteImage(const SI420Picture& picture, vpx_image_t& image);

// Encodes pictures to VP8 frames in-process: one thread, no lag (so one visible frame per picture), key
// frames only where asked for. Real-time speed adapts to the time it gets, so only the good-quality speed
// gives the same bytes on every run.
class CVp8Encoder
{
public:
    enum Speed
    {
        RealTime,
        GoodQuality,
    };

    CVp8Encoder(uint32_t width, uint32_t height, uint32_t kilobitsPerSecond = 300, Speed speed = RealTime);
    ~CVp8Encoder();
    CVp8Encoder(const CVp8Encoder&) = delete;
    CVp8Encoder& operator=(const CVp8Encoder&) = delete;

    std::vector<uint8_t> Encode(const SI420Picture& picture, bool key);

private:
    vpx_codec_ctx_t m_Codec{};
    vpx_image_t* m_Image = nullptr;
    int64_t m_Pts = 0;
    unsigned long m_Deadline;
};

} // namespace vx::tools::art
