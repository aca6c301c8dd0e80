/*
 * Turns a coverage buffer into a PNG held in memory: libpng hands its output to a callback that
 * appends to the result vector, while the pixels are expanded to RGBA one row at a time.
 */
#include "GlyphPng.h"

#include <png.h>

namespace vx::tools
{

std::vector<uint8_t> EncodeCoveragePng(const std::vector<uint8_t>& coverage, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t size)
        {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    // Writes the header, so the image format and the compression level have to be set before it.
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(width) * 4);
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* pixel = &row[size_t(x) * 4];
            // White even where alpha is 0; a coverage of 128 gives 255 255 255 128.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = coverage[size_t(y) * width + x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace vx::tools
