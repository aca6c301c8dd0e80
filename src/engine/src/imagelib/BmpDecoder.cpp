/*
 * Bridges CBmpReader and CDecodedImage: one entry point parses only the header for the size, the
 * other reads the whole file and repacks its pixels as four bytes each.
 */
#include "vx/imagelib/BmpDecoder.h"

#include "vx/imagelib/BmpReader.h"

namespace vx::imagelib
{

bool CBmpDecoder::ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height)
{
    CBmpReader reader;
    if (!reader.ReadHeader(data))
        return false;
    width = reader.GetWidth();
    height = reader.GetHeight();
    return true;
}

bool CBmpDecoder::Decode(std::span<const uint8_t> data, CDecodedImage& image)
{
    CBmpReader reader;
    // Filled locally and moved out at the end, so a failed decode leaves the caller's image
    // untouched.
    CDecodedImage decoded;
    if (!reader.Read(data) || !decoded.Allocate(reader.GetWidth(), reader.GetHeight(), 1))
        return false;
    uint8_t* out = decoded.GetPixels();
    for (uint32_t y = 0; y < reader.GetHeight(); ++y)
        for (uint32_t x = 0; x < reader.GetWidth(); ++x, out += 4)
        {
            const CBmpReader::SPixel& pixel = reader.GetPixel(x, y);
            out[0] = pixel.m_Blue;
            out[1] = pixel.m_Green;
            out[2] = pixel.m_Red;
            // Alpha is inverted: the reader gives palette, 16-bit and 24-bit pixels 0, which
            // becomes 255 here.
            out[3] = uint8_t(255 - pixel.m_Alpha);
        }
    image = std::move(decoded);
    return true;
}

} // namespace vx::imagelib
