/*
 * Produces small VP8 clips and the pictures expected from them. Generated pictures go through the
 * encoder, the frames are decoded again for reference and also written as a WebM stream, so one
 * clip holds both input and expected output. A separate path converts I420 pictures to BGRA with a
 * simple per-pixel formula, as a reference to compare other conversions with.
 */
#include "TestVideo.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vx::test
{

tools::art::SI420Picture MakeTestPicture(uint32_t width, uint32_t height, uint32_t index)
{
    tools::art::SI420Picture picture(width, height);
    // The remainder is taken before the sum, so luma stays within 40 to 199 and the square's 220
    // stands out: index 13 gives 40 + 169 % 160 = 49.
    std::fill(picture.y.begin(), picture.y.end(), static_cast<uint8_t>(40 + 13 * index % 160));
    std::fill(picture.u.begin(), picture.u.end(), static_cast<uint8_t>(90 + 7 * index % 80));
    std::fill(picture.v.begin(), picture.v.end(), static_cast<uint8_t>(170 - 5 * index % 80));
    // Both dimensions must be at least 2; a size of 1 would make the divisor below zero. For 64 x
    // 48 the side is 16, so left runs from 0 to 48 and wraps: index 17 gives 51 % 49 = 2.
    const uint32_t side = std::max(2u, std::min(width, height) / 3);
    const uint32_t left = (index * 3) % (width - side + 1);
    const uint32_t top = (index * 2) % (height - side + 1);
    for (uint32_t row = top; row < top + side; ++row)
    {
        for (uint32_t column = left; column < left + side; ++column)
        {
            picture.y[size_t{row} * width + column] = 220;
            // Chroma has half the resolution, so neighbouring luma pixels write the same sample.
            // With an odd left edge the tint reaches one pixel beyond the square.
            picture.u[size_t{row / 2} * picture.ChromaWidth() + column / 2] = 60;
        }
    }
    return picture;
}

tools::art::SI420Picture MakeMaskPicture(uint32_t width, uint32_t height, uint32_t index)
{
    tools::art::SI420Picture picture(width, height);
    for (uint32_t row = 0; row < height; ++row)
    {
        // Luma stays within the video range 16 to 235. At width 64, column 32 gives 109, so index
        // 0 yields 125, while index 13 wraps: (109 + 117) % 220 + 16 = 22.
        for (uint32_t column = 0; column < width; ++column)
            picture.y[size_t{row} * width + column] =
                static_cast<uint8_t>(16 + (column * 219 / width + index * 9) % 220);
    }
    // 128 is neutral chroma, which leaves the mask grey.
    std::fill(picture.u.begin(), picture.u.end(), 128);
    std::fill(picture.v.begin(), picture.v.end(), 128);
    return picture;
}

std::vector<tools::art::SWebmFrame> EncodeClip(const SClipShape& shape)
{
    // One encoder serves the whole clip, since frames between key frames are coded against earlier
    // ones.
    tools::art::CVp8Encoder encoder(shape.width, shape.height);
    std::vector<tools::art::SWebmFrame> frames;
    for (uint32_t i = 0; i < shape.frames; ++i)
    {
        // Frame 0 is always a key frame, as decoding needs one to start; keyEvery = 4 gives 0, 4,
        // 8. It must not be zero.
        const bool key = i % shape.keyEvery == 0;
        const tools::art::SI420Picture picture = shape.mask ? MakeMaskPicture(shape.width, shape.height, i)
                                                : MakeTestPicture(shape.width, shape.height, i);
        frames.push_back({static_cast<int64_t>(i) * shape.interval, key, encoder.Encode(picture, key)});
    }
    return frames;
}

ImagePtr MakeImage(const tools::art::SI420Picture& picture, unsigned align)
{
    // With a null first argument libvpx allocates the image itself, and ImagePtr frees it with
    // vpx_img_free.
    ImagePtr image(vpx_img_alloc(nullptr, VPX_IMG_FMT_I420, picture.width, picture.height, align));
    tools::art::WriteImage(picture, *image);
    return image;
}

STestClip MakeTestClip(const SClipShape& shape, std::optional<double> duration)
{
    STestClip clip;
    clip.frames = EncodeClip(shape);
    // The expected pictures come from the encoded frames, not from the generated ones, because VP8
    // is lossy.
    clip.pictures = DecodeSequentially(clip.frames);
    tools::art::SWebmLayout layout;
    layout.width = shape.width;
    layout.height = shape.height;
    layout.duration = duration;
    clip.bytes = tools::art::WriteWebm(layout, clip.frames);
    return clip;
}

tools::art::SI420Picture CopyPicture(const vpx_image_t& image)
{
    tools::art::SI420Picture picture(image.d_w, image.d_h);
    // Copies row by row because a decoder's stride may be wider than the visible width.
    for (uint32_t row = 0; row < picture.height; ++row)
        std::memcpy(&picture.y[size_t{row} * picture.width],
                    image.planes[VPX_PLANE_Y] + row * image.stride[VPX_PLANE_Y], picture.width);
    // Rounds up for odd heights: 5 luma rows have 3 chroma rows.
    for (uint32_t row = 0; row < (picture.height + 1) / 2; ++row)
    {
        const size_t target = size_t{row} * picture.ChromaWidth();
        std::memcpy(&picture.u[target], image.planes[VPX_PLANE_U] + row * image.stride[VPX_PLANE_U],
                    picture.ChromaWidth());
        std::memcpy(&picture.v[target], image.planes[VPX_PLANE_V] + row * image.stride[VPX_PLANE_V],
                    picture.ChromaWidth());
    }
    return picture;
}

std::vector<tools::art::SI420Picture> DecodeSequentially(const std::vector<tools::art::SWebmFrame>& frames)
{
    vpx_codec_ctx_t decoder{};
    if (vpx_codec_dec_init(&decoder, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
        throw std::runtime_error("vp8 decoder");
    std::vector<tools::art::SI420Picture> pictures;
    for (const tools::art::SWebmFrame& frame : frames)
    {
        vpx_codec_decode(&decoder, frame.data.data(), static_cast<unsigned>(frame.data.size()), nullptr, 0);
        vpx_codec_iter_t iterator = nullptr;
        // Expects one picture per frame, so a frame that yields none ends the decoding with an
        // exception.
        const vpx_image_t* image = vpx_codec_get_frame(&decoder, &iterator);
        if (!image)
            throw std::runtime_error("vp8 frame without picture");
        // The image belongs to the decoder and is only good until the next decode call, hence the
        // copy.
        pictures.push_back(CopyPicture(*image));
    }
    vpx_codec_destroy(&decoder);
    return pictures;
}

namespace
{

uint8_t Clamp(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

// The mask is read at the colour image's coordinates, so it must be at least as large; out needs
// d_w * d_h * 4 bytes.
void PlainBgra(const vpx_image_t& colour, const vpx_image_t* mask, uint8_t* out)
{
    const auto at = [](const vpx_image_t& image, int plane, uint32_t column, uint32_t row)
    { return int{image.planes[plane][static_cast<ptrdiff_t>(row) * image.stride[plane] + column]}; };
    for (uint32_t row = 0; row < colour.d_h; ++row)
    {
        for (uint32_t column = 0; column < colour.d_w; ++column)
        {
            // Fixed-point arithmetic with 8 fractional bits: 298 / 256 stretches luma 16 to 235
            // over 0 to 255. Luma 235 with neutral chroma gives (65262 + 128) >> 8 = 255.
            const int c = 298 * (at(colour, VPX_PLANE_Y, column, row) - 16);
            const int d = at(colour, VPX_PLANE_U, column / 2, row / 2) - 128;
            const int e = at(colour, VPX_PLANE_V, column / 2, row / 2) - 128;
            uint8_t* pixel = out + (size_t{row} * colour.d_w + column) * 4;
            pixel[0] = Clamp((c + 516 * d + 128) >> 8);
            pixel[1] = Clamp((c - 100 * d - 208 * e + 128) >> 8);
            pixel[2] = Clamp((c + 409 * e + 128) >> 8);
            // Alpha is cut off rather than rounded, unlike the colours: mask luma 235 gives 65262
            // >> 8 = 254, and 236 or more gives 255.
            pixel[3] = mask ? Clamp((298 * (at(*mask, VPX_PLANE_Y, column, row) - 16)) >> 8) : 255;
        }
    }
}

std::vector<uint8_t> ReferenceBgra(const tools::art::SI420Picture& colour, const tools::art::SI420Picture* mask)
{
    std::vector<uint8_t> bgra(size_t{colour.width} * colour.height * 4);
    const ImagePtr colourImage = MakeImage(colour, 1);
    const ImagePtr maskImage = mask ? MakeImage(*mask, 1) : nullptr;
    PlainBgra(*colourImage, maskImage.get(), bgra.data());
    return bgra;
}

} // namespace vx::test
