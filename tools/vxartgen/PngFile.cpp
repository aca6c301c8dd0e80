/*
 * Saves a cairo image surface as a PNG file, row by row. WritePng checks the surface, opens the
 * file and sets up libpng, then passes each row through ConvertRow, which unpacks the 32-bit
 * pixels into bytes and lets Unpremultiply undo the premultiplied alpha.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace vx::tools::art
{
namespace
{

// Cairo stores premultiplied alpha; the engine blends straight alpha. Rounds to nearest.
uint8_t Unpremultiply(uint32_t channel, uint32_t alpha)
{
    // A stored 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover
    // and would divide by zero.
    return alpha == 0 ? 0 : static_cast<uint8_t>((channel * 255 + alpha / 2) / alpha);
}

// One row of the surface as RGB or RGBA bytes.
void ConvertRow(const uint32_t* pixels, int width, bool opaque, std::vector<uint8_t>& row)
{
    row.clear();
    for (int x = 0; x < width; ++x)
    {
        const uint32_t pixel = pixels[x];
        // The top byte of an RGB24 pixel is undefined, so 255 stands in, which leaves the channels
        // unchanged.
        const uint32_t alpha = opaque ? 255 : pixel >> 24;
        for (const int shift : {16, 8, 0})
            row.push_back(Unpremultiply((pixel >> shift) & 0xFF, alpha));
        if (!opaque)
            row.push_back(static_cast<uint8_t>(alpha));
    }
}

struct SFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::string WritePng(cairo_surface_t* surface, const std::string& path)
{
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return "drawing failed: " + std::string(cairo_status_to_string(cairo_surface_status(surface)));
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    const uint8_t* data = cairo_image_surface_get_data(surface);

    std::unique_ptr<std::FILE, SFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return "can not write '" + path + "'";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory writing '" + path + "'";
    }
    // Lives outside the setjmp block so that a longjmp from a failing libpng call doesn't skip its
    // destructor.
    std::vector<uint8_t> row;
    // libpng reports a failure in the calls below by jumping back here with a non-zero value.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return "can not write '" + path + "'";
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
    {
        // Rows start stride bytes apart, which may be more than width * 4.
        ConvertRow(reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride), width,
                   opaque, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // release() keeps the deleter from closing the file twice. The result of fclose counts,
    // because buffered bytes may fail to be written only now.
    return std::fclose(file.release()) == 0 ? std::string() : "can not write '" + path + "'";
}

} // namespace vx::tools::art
