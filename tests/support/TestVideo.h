#pragma once

#include "vxartgen/Vp8Encoder.h"
#include "vxartgen/WebmWriter.h"

#include <vpx/vpx_image.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vx::test
{

// Test pictures: a flat colour that changes with the index plus a square that moves with it; masks are a
// luma ramp that shifts with the index.
tools::art::SI420Picture MakeTestPicture(uint32_t width, uint32_t height, uint32_t index);
tools::art::SI420Picture MakeMaskPicture(uint32_t width, uint32_t height, uint32_t index);

struct SClipShape
{
    uint32_t width = 64;
    uint32_t height = 48;
    uint32_t frames = 12;
    int64_t interval = 40; // time-code units between frames
    uint32_t keyEvery = 4; // a key frame at every multiple of this index
    bool mask = false;     // encode mask pictures instead of colour ones
};

// Encoded frames of a clip, with their time codes and key flags.
std::vector<tools::art::SWebmFrame> EncodeClip(const SClipShape& shape);

// A clip as a WebM stream, with its frames and the pictures a bare decoder makes of them.
struct STestClip
{
    std::vector<tools::art::SWebmFrame> frames;
    std::vector<tools::art::SI420Picture> pictures;
    std::vector<uint8_t> bytes;
};
// duration: the Duration element in milliseconds; none leaves it out.
STestClip MakeTestClip(const SClipShape& shape, std::optional<double> duration);

// The decoded pictures of frames decoded one after the other by a bare decoder.
std::vector<tools::art::SI420Picture> DecodeSequentially(const std::vector<tools::art::SWebmFrame>& frames);

struct SImageFree
{
    void operator()(vpx_image_t* image) const { vpx_img_free(image); }
};
using ImagePtr = std::unique_ptr<vpx_image_t, SImageFree>;

// A decoder-style image holding picture, its strides aligned to align bytes.
ImagePtr MakeImage(const tools::art::SI420Picture& picture, unsigned align);

// A copy of a decoder picture, tightly packed.
tools::art::SI420Picture CopyPicture(const vpx_image_t& image);

// BGRA bytes by the plain conversion formula, pixel by pixel; the alpha comes from mask's luma when given.
void PlainBgra(const vpx_image_t& colour, const vpx_image_t* mask, uint8_t* out);
std::vector<uint8_t> ReferenceBgra(const tools::art::SI420Picture& colour, const tools::art::SI420Picture* mask = nullptr);

} // namespace vx::test
