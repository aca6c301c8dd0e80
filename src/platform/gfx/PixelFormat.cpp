/*
 * Sizes texture levels and turns them into 8-bit BGRA, with no state kept between calls. A lookup
 * in one format table drives it: the format queries and the level layout answer straight from the
 * entry found. The conversion takes its source pitch from that layout, then either widens pixels
 * one at a time or decodes each 4 x 4 block into a scratch array and copies out the texels that
 * lie inside the level. A format without an entry yields an empty layout and leaves the
 * destination untouched.
 */
#include "platform/gfx/PixelFormat.h"

#include <cstring>

namespace vx::platform::gfx
{
namespace
{

struct FormatInfo
{
    Format format;
    uint32_t bytes; // per pixel, or per 4 x 4 block
    bool block;
};

// A format missing here is not a texture format. A new plain format also needs a case in
// ConvertPixel, or its pixels stay unwritten; a new block format needs one in DecodeBlock, whose
// default decodes as DXT5.
constexpr FormatInfo s_Formats[] = {
    {Format::A8R8G8B8, 4, false}, {Format::A4R4G4B4, 2, false}, {Format::R5G6B5, 2, false},
    {Format::A1R5G5B5, 2, false}, {Format::A8, 1, false},       {Format::Dxt1, 8, true},
    {Format::Dxt3, 16, true},     {Format::Dxt5, 16, true},
};

const FormatInfo* Find(Format format)
{
    for (const FormatInfo& info : s_Formats)
    {
        if (info.format == format)
        {
            return &info;
        }
    }
    return nullptr;
}

// Widens a field to 8 bits by repeating its high bits in the low ones, so 0 stays 0 and the
// field's maximum becomes exactly 255. With 5 bits, 16 gives 128 | 4 = 132 and 31 gives 248 | 7 =
// 255. The value must already be masked to its width.
uint8_t Expand(uint32_t value, uint32_t bits)
{
    switch (bits)
    {
    case 1:
        return value ? 255 : 0;
    case 4:
        return static_cast<uint8_t>(value * 17);
    case 5:
        return static_cast<uint8_t>((value << 3) | (value >> 2));
    case 6:
        return static_cast<uint8_t>((value << 2) | (value >> 4));
    default:
        return static_cast<uint8_t>(value);
    }
}

// Built byte by byte, low byte first, so the source needs no alignment and the host's byte order
// does not matter.
uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Put(uint8_t* pixel, uint8_t b, uint8_t g, uint8_t r, uint8_t a)
{
    pixel[0] = b;
    pixel[1] = g;
    pixel[2] = r;
    pixel[3] = a;
}

void ConvertPixel(Format format, uint32_t bytes, const uint8_t* source, uint8_t* pixel)
{
    // One-byte formats must not take this read: at the last pixel of a level it would run past the
    // end.
    const uint16_t v = bytes == 2 ? Read16(source) : 0;
    switch (format)
    {
    case Format::A8R8G8B8:
        std::memcpy(pixel, source, 4);
        break;
    case Format::A4R4G4B4:
        // The top field needs no mask because v has only 16 bits. For v = 0xF08C the bytes written
        // are 204, 136, 0, 255.
        Put(pixel, Expand(v & 15, 4), Expand((v >> 4) & 15, 4), Expand((v >> 8) & 15, 4), Expand(v >> 12, 4));
        break;
    case Format::R5G6B5:
        Put(pixel, Expand(v & 31, 5), Expand((v >> 5) & 63, 6), Expand(v >> 11, 5), 255);
        break;
    case Format::A1R5G5B5:
        Put(pixel, Expand(v & 31, 5), Expand((v >> 5) & 31, 5), Expand((v >> 10) & 31, 5),
            Expand(v >> 15, 1));
        break;
    case Format::A8:
        Put(pixel, 0, 0, 0, source[0]);
        break;
    default:
        break;
    }
}

// Colours of a 4-colour block (or 3 colours and transparent black for DXT1 with c0 <= c1), BGRA.
void DecodeColorBlock(const uint8_t* block, bool dxt1, uint8_t out[16][4])
{
    const uint16_t c0 = Read16(block);
    const uint16_t c1 = Read16(block + 2);
    uint8_t palette[4][4];
    for (int i = 0; i < 2; ++i)
    {
        const uint16_t c = i == 0 ? c0 : c1;
        Put(palette[i], Expand(c & 31, 5), Expand((c >> 5) & 63, 6), Expand(c >> 11, 5), 255);
    }
    // The raw 16-bit values are compared, not the widened colours. DXT3 and DXT5 use four colours
    // whatever the order of the two.
    const bool fourColours = !dxt1 || c0 > c1;
    for (int ch = 0; ch < 3; ++ch)
    {
        const int a = palette[0][ch];
        const int b = palette[1][ch];
        // For channel values 255 and 0, four-colour mode adds 170 and 85, while three-colour mode
        // adds 127 and then 0.
        palette[2][ch] = static_cast<uint8_t>(fourColours ? (2 * a + b) / 3 : (a + b) / 2);
        palette[3][ch] = static_cast<uint8_t>(fourColours ? (a + 2 * b) / 3 : 0);
    }
    palette[2][3] = 255;
    palette[3][3] = fourColours ? 255 : 0;
    // Two bits per texel, lowest bits first, rows from the top. The last byte is cast before its
    // shift because as a signed int it could reach the sign bit.
    const uint32_t indices =
        block[4] | (block[5] << 8) | (block[6] << 16) | (static_cast<uint32_t>(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
    {
        std::memcpy(out[i], palette[(indices >> (2 * i)) & 3], 4);
    }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t out[16][4])
{
    for (int i = 0; i < 16; ++i)
    {
        // Two texels share a byte, low half first: texel 5 is the high half of byte 2.
        out[i][3] = Expand((block[i / 2] >> (4 * (i & 1))) & 15, 4);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t out[16][4])
{
    const int a0 = block[0];
    const int a1 = block[1];
    uint8_t palette[8] = {static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
    for (int code = 2; code < 8; ++code)
    {
        // The order of the end points picks the palette. 70 and 0 give sevenths, from 60 at code 2
        // down to 10 at code 7. 0 and 50 give fifths, from 10 at code 2 up to 40 at code 5, and
        // codes 6 and 7 become 0 and 255. Equal end points take the second form.
        if (a0 > a1)
        {
            palette[code] = static_cast<uint8_t>((a0 * (8 - code) + a1 * (code - 1)) / 7);
        }
        else if (code < 6)
        {
            palette[code] = static_cast<uint8_t>((a0 * (6 - code) + a1 * (code - 1)) / 5);
        }
        else
        {
            palette[code] = code == 6 ? 0 : 255;
        }
    }
    // The 16 three-bit codes fill 48 bits and some straddle bytes (texel 2 uses bits 6 to 8), so
    // they are joined before being split.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
    {
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i)
    {
        out[i][3] = palette[(bits >> (3 * i)) & 7];
    }
}

void DecodeBlock(Format format, const uint8_t* block, uint8_t out[16][4])
{
    switch (format)
    {
    case Format::Dxt1:
        DecodeColorBlock(block, true, out);
        break;
    case Format::Dxt3:
        // Colour comes second in the block but is decoded first: it writes all four channels, and
        // the alpha pass then replaces the fourth.
        DecodeColorBlock(block + 8, false, out);
        DecodeExplicitAlpha(block, out);
        break;
    default:
        DecodeColorBlock(block + 8, false, out);
        DecodeInterpolatedAlpha(block, out);
        break;
    }
}

} // namespace

bool IsTextureFormat(Format format)
{
    return Find(format) != nullptr;
}

bool IsBlockFormat(Format format)
{
    const FormatInfo* info = Find(format);
    return info && info->block;
}

LevelLayout LayoutOf(Format format, uint32_t width, uint32_t height)
{
    const FormatInfo* info = Find(format);
    if (!info)
    {
        return {};
    }
    if (info->block)
    {
        // Partial blocks count as whole ones: a 5 x 5 DXT1 level has a pitch of 16 and 2 rows, 32
        // bytes in all.
        return {(width + 3) / 4 * info->bytes, (height + 3) / 4};
    }
    return {width * info->bytes, height};
}

// The source must hold LayoutOf's Size() bytes and the destination width * height * 4, since rows
// are written without padding.
void ConvertToBgra8(Format format, uint32_t width, uint32_t height, const uint8_t* source,
                    uint8_t* destination)
{
    const FormatInfo* info = Find(format);
    if (!info)
    {
        return;
    }
    const LevelLayout layout = LayoutOf(format, width, height);
    if (!info->block)
    {
        for (uint32_t y = 0; y < height; ++y)
        {
            const uint8_t* row = source + static_cast<size_t>(y) * layout.pitch;
            uint8_t* out = destination + static_cast<size_t>(y) * width * 4;
            for (uint32_t x = 0; x < width; ++x)
            {
                ConvertPixel(format, info->bytes, row + x * info->bytes, out + x * 4);
            }
        }
        return;
    }
    for (uint32_t by = 0; by < layout.rows; ++by)
    {
        for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx)
        {
            uint8_t texels[16][4];
            DecodeBlock(format, source + static_cast<size_t>(by) * layout.pitch + bx * info->bytes, texels);
            for (uint32_t i = 0; i < 16; ++i)
            {
                const uint32_t x = bx * 4 + i % 4;
                const uint32_t y = by * 4 + i / 4;
                // Blocks at the right and bottom edges may reach past the level. At width 5 the
                // second block supplies only column 4; its other columns would spill into the next
                // row or beyond the buffer.
                if (x < width && y < height)
                {
                    std::memcpy(destination + (static_cast<size_t>(y) * width + x) * 4, texels[i], 4);
                }
            }
        }
    }
}

} // namespace vx::platform::gfx
