/*
 * Converts an OpenJPEG image from luma and two chroma planes to red, green and blue, in place.
 * Full-size planes are computed first and swapped in at the end, so an unsupported layout or a
 * failed allocation leaves the image as it was. No status is returned: success shows only in
 * color_space, which becomes sRGB. An image with fewer than three components is merely marked as
 * gray.
 */
#include "vx/imagelib/Jpeg2kColor.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace vx::imagelib
{
namespace
{

void ReportCannotConvert()
{
    std::fprintf(stderr, "%s:%d:color_sycc_to_rgb\n\tCAN NOT CONVERT\n",
                 "misc\\imagelib\\jpeg2k\\jpeg2k_color", 261);
}

// The chroma samplings that convert: 4:2:0, 4:2:2 and 4:4:4, with luma at (1, 1).
bool IsConvertibleSampling(const opj_image_comp_t& luma, const opj_image_comp_t& cb,
                           const opj_image_comp_t& cr)
{
    struct SSampling
    {
        uint32_t m_Dx;
        uint32_t m_Dy;
    };
    static constexpr SSampling s_Chroma[] = {{2, 2}, {2, 1}, {1, 1}};
    if (luma.dx != 1 || luma.dy != 1 || cb.dx != cr.dx || cb.dy != cr.dy)
        return false;
    return std::any_of(std::begin(s_Chroma), std::end(s_Chroma),
                       [&](const SSampling& s) { return cb.dx == s.m_Dx && cb.dy == s.m_Dy; });
}

// A chroma plane must hold a sample for every block of luma samples it covers.
bool CoversLuma(const opj_image_comp_t& chroma, const opj_image_comp_t& luma)
{
    // The division rounds up: 5 luma columns with dx 2 need (5 + 1) / 2 = 3 chroma columns.
    return chroma.data && chroma.w >= (luma.w + chroma.dx - 1) / chroma.dx &&
           chroma.h >= (luma.h + chroma.dy - 1) / chroma.dy;
}

int32_t Clamp(double value, int32_t top)
{
    // Clamping comes before the cast, since converting an out-of-range double to an integer is
    // undefined.
    return int32_t(std::clamp(value, 0.0, double(top)));
}

} // namespace

void color_sycc_to_rgb(opj_image* image)
{
    if (image->numcomps < 3)
    {
        image->color_space = OPJ_CLRSPC_GRAY;
        return;
    }
    opj_image_comp_t& luma = image->comps[0];
    opj_image_comp_t& cb = image->comps[1];
    opj_image_comp_t& cr = image->comps[2];
    if (!IsConvertibleSampling(luma, cb, cr) || !luma.data || luma.prec < 1 || luma.prec > 31 ||
        !CoversLuma(cb, luma) || !CoversLuma(cr, luma))
    {
        ReportCannotConvert();
        return;
    }

    const size_t count = size_t(luma.w) * luma.h;
    // OpenJPEG's own allocator is needed because these planes end up in the image, whose data the
    // library frees.
    auto* red = static_cast<OPJ_INT32*>(opj_image_data_alloc(count * sizeof(OPJ_INT32)));
    auto* green = static_cast<OPJ_INT32*>(opj_image_data_alloc(count * sizeof(OPJ_INT32)));
    auto* blue = static_cast<OPJ_INT32*>(opj_image_data_alloc(count * sizeof(OPJ_INT32)));
    if (!red || !green || !blue)
    {
        opj_image_data_free(red);
        opj_image_data_free(green);
        opj_image_data_free(blue);
        return;
    }

    // Chroma is stored around the middle of its range: 8 bits give an offset of 128 and a top of
    // 255. The limit of 31 bits keeps top within int32_t.
    const double offset = double(int64_t(1) << (luma.prec - 1));
    const int32_t top = int32_t((int64_t(1) << luma.prec) - 1);
    for (uint32_t y = 0; y < luma.h; ++y)
        for (uint32_t x = 0; x < luma.w; ++x)
        {
            const size_t i = size_t(y) * luma.w + x;
            // A last column or row without a partner shares its block's chroma pair.
            const size_t c = size_t(y / cb.dy) * cb.w + x / cb.dx;
            const double lumaValue = luma.data[i];
            const double cbValue = cb.data[c] - offset;
            const double crValue = cr.data[c] - offset;
            // The chroma term loses its fraction before it is added. With 8 bits, luma 100, cb 128
            // and cr 228, red is 100 + 140 = 240, green 100 - 71 = 29 and blue 100.
            red[i] = Clamp(lumaValue + int64_t(1.402 * crValue), top);
            green[i] = Clamp(lumaValue - int64_t(0.344 * cbValue + 0.714 * crValue), top);
            blue[i] = Clamp(lumaValue + int64_t(1.772 * cbValue), top);
        }

    OPJ_INT32* planes[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i)
    {
        opj_image_comp_t& comp = image->comps[i];
        // The old planes can go only now, as the loop above read from them.
        opj_image_data_free(comp.data);
        comp.data = planes[i];
        comp.w = luma.w;
        comp.h = luma.h;
        comp.dx = luma.dx;
        comp.dy = luma.dy;
    }
    image->color_space = OPJ_CLRSPC_SRGB;
}

} // namespace vx::imagelib
