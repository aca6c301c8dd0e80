/*
 * Converts I420 images to packed BGRA bytes, with alpha either fixed at 255 or taken from the luma
 * plane of a second image. Both entry points do nothing when an image is null; otherwise Convert
 * walks the rows and ConvertRow does the colour arithmetic. Only the area common to the
 * destination and the images is written, so destination pixels beyond it keep their contents.
 */
#include "vx/graphics/I420Conversion.h"

#include <algorithm>
#include <cstddef>

namespace vx::graphics
{

namespace
{

inline uint8_t Clamp8(int value)
{
    return static_cast<uint8_t>(std::min(std::max(value, 0), 255));
}

// Studio-range BT.601 in 8.8 fixed point; shifts of negative values are arithmetic.
template <bool WithAlpha>
void ConvertRow(uint8_t* __restrict out, const uint8_t* __restrict y, const uint8_t* __restrict u,
                const uint8_t* __restrict v, const uint8_t* __restrict a, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x)
    {
        // Luma 16 becomes 0 and luma 235 becomes 255 when chroma is neutral: 298 * 219 = 65262,
        // plus 128 for rounding, shifted by 8.
        const int c = 298 * (y[x] - 16);
        // One chroma sample serves two neighbouring pixels, and through row / 2 in Convert also
        // two rows.
        const int d = u[x >> 1] - 128;
        const int e = v[x >> 1] - 128;
        out[4 * x + 0] = Clamp8((c + 516 * d + 128) >> 8);
        out[4 * x + 1] = Clamp8((c - 100 * d - 208 * e + 128) >> 8);
        out[4 * x + 2] = Clamp8((c + 409 * e + 128) >> 8);
        // Alpha is stretched from the same range as luma but without the rounding term: 16 gives
        // 0, 235 gives 254 and 236 gives 255.
        if constexpr (WithAlpha)
            out[4 * x + 3] = Clamp8((298 * (a[x] - 16)) >> 8);
        else
            out[4 * x + 3] = 255;
    }
}

const uint8_t* PlaneRow(const vpx_image_t& image, int plane, uint32_t row)
{
    // The offset is computed signed, so a negative stride steps backwards through memory.
    return image.planes[plane] + static_cast<ptrdiff_t>(row) * image.stride[plane];
}

template <bool WithAlpha>
void Convert(uint8_t* destination, const vpx_image_t& colour, const vpx_image_t* alpha, uint32_t width,
             uint32_t height)
{
    uint32_t columns = std::min(width, colour.d_w);
    uint32_t rows = std::min(height, colour.d_h);
    if constexpr (WithAlpha)
    {
        columns = std::min(columns, alpha->d_w);
        rows = std::min(rows, alpha->d_h);
    }
    for (uint32_t row = 0; row < rows; ++row)
    {
        // Destination rows are spaced by the full width, not by the clipped column count, which
        // keeps rows aligned when the image is narrower.
        ConvertRow<WithAlpha>(destination + static_cast<size_t>(row) * width * 4,
                              PlaneRow(colour, VPX_PLANE_Y, row), PlaneRow(colour, VPX_PLANE_U, row / 2),
                              PlaneRow(colour, VPX_PLANE_V, row / 2),
                              WithAlpha ? PlaneRow(*alpha, VPX_PLANE_Y, row) : nullptr, columns);
    }
}

} // namespace

void ConvertI420ToBgra(uint8_t* destination, const vpx_image_t* image, uint32_t width, uint32_t height)
{
    if (image)
        Convert<false>(destination, *image, nullptr, width, height);
}

void ConvertI420AlphaToBgra(uint8_t* destination, const vpx_image_t* colour, const vpx_image_t* alpha,
                            uint32_t width, uint32_t height)
{
    if (colour && alpha)
        Convert<true>(destination, *colour, alpha, width, height);
}

} // namespace vx::graphics
