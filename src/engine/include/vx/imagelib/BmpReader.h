#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vx::imagelib
{

// Windows BMP from memory: core, info, V4 and V5 headers; 1, 4 and 8-bit palettes, 16 bits (555 or
// bit fields), 24 and 32 bits; bottom-up or top-down. Compressed (RLE) data is refused. Every offset, row
// and palette index is checked against the block.
//
// A pixel's alpha is the stored fourth byte of 32-bit pixels and 0 for every other depth.
class CBmpReader
{
public:
    struct SPixel
    {
        uint8_t m_Blue = 0;
        uint8_t m_Green = 0;
        uint8_t m_Red = 0;
        uint8_t m_Alpha = 0;
    };

    // False, logged in "imagelib", for data that is not a BMP, is damaged or compressed.
    bool ReadHeader(std::span<const uint8_t> data);
    // ReadHeader plus every pixel.
    bool Read(std::span<const uint8_t> data);

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    // Rows top to bottom.
    const SPixel& GetPixel(uint32_t x, uint32_t y) const { return m_Pixels[size_t(y) * m_Width + x]; }

private:
    struct SChannel
    {
        uint32_t m_Mask = 0;
        uint32_t m_Shift = 0;
        uint32_t m_Max = 0;
    };

    bool ReadPalette(std::span<const uint8_t> data);
    bool ReadRows(std::span<const uint8_t> data);
    bool ReadRow(const uint8_t* row, SPixel* out);
    static SChannel MakeChannel(uint32_t mask);
    static uint8_t Expand(const SChannel& channel, uint32_t value);

    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_TopDown = false;
    uint32_t m_BitsPerPixel = 0;
    uint32_t m_PixelOffset = 0;
    uint32_t m_PaletteOffset = 0;
    uint32_t m_PaletteEntrySize = 0;
    uint32_t m_PaletteCount = 0;
    SChannel m_Channels[3];
    std::vector<SPixel> m_Palette;
    std::vector<SPixel> m_Pixels;
};

} // namespace vx::imagelib
