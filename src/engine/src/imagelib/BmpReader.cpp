/*
 * Parses a BMP held in memory into a top-down array of blue, green, red and alpha pixels. Read
 * runs header, palette and rows in that order, since each step relies on fields set by the one
 * before. Sizes and offsets are checked against the data before the bytes are touched, and the
 * first failed check stops the read.
 */
#include "vx/imagelib/BmpReader.h"

#include "vx/imagelib/DecodedImage.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/Log.h"

#include "ImageLibLog.h"

#include <algorithm>
#include <bit>

namespace vx::imagelib
{
namespace
{

using misc::ReadLeU16;
using misc::ReadLeU32;

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;

bool Refuse(const char* reason)
{
    VX_LOG(kImageLibLogCategory, misc::LogError, "BMP refused: %s", reason);
    return false;
}

bool IsKnownHeaderSize(uint32_t size)
{
    // core, info, info with RGB and RGBA masks, V4, V5
    for (const uint32_t known : {12u, 40u, 52u, 56u, 108u, 124u})
        if (size == known)
            return true;
    return false;
}

} // namespace

bool CBmpReader::ReadHeader(std::span<const uint8_t> data)
{
    m_Width = m_Height = 0;
    // The extra 4 bytes cover the header size field, which is read before the full header length
    // is known.
    if (data.size() < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return Refuse("not a BMP file");
    m_PixelOffset = ReadLeU32(data, 10);
    const uint32_t headerSize = ReadLeU32(data, kFileHeaderSize);
    if (!IsKnownHeaderSize(headerSize) || data.size() < uint64_t(kFileHeaderSize) + headerSize)
        return Refuse("unknown or truncated header");

    const size_t h = kFileHeaderSize;
    int64_t width = 0;
    int64_t height = 0;
    uint32_t compression = kRgb;
    uint32_t colorsUsed = 0;
    // The core header has unsigned 16-bit sizes and 3-byte palette entries. The others have signed
    // 32-bit sizes and 4-byte entries.
    if (headerSize == kCoreHeaderSize)
    {
        width = ReadLeU16(data, h + 4);
        height = ReadLeU16(data, h + 6);
        m_BitsPerPixel = ReadLeU16(data, h + 10);
        m_PaletteEntrySize = 3;
    }
    else
    {
        width = int32_t(ReadLeU32(data, h + 4));
        height = int32_t(ReadLeU32(data, h + 8));
        m_BitsPerPixel = ReadLeU16(data, h + 14);
        compression = ReadLeU32(data, h + 16);
        colorsUsed = ReadLeU32(data, h + 32);
        m_PaletteEntrySize = 4;
    }
    // A negative height means the top row is stored first. In 64 bits even -2147483648 can be
    // negated without overflow.
    m_TopDown = height < 0;
    height = m_TopDown ? -height : height;
    if (width <= 0 || height <= 0)
        return Refuse("empty image");
    if (!IsImageSizeAllowed(uint32_t(width), uint32_t(height), 1))
        return false;
    m_Width = uint32_t(width);
    m_Height = uint32_t(height);

    // Masks follow a 40-byte header; larger headers hold them.
    uint32_t masksEnd = h + headerSize;
    // Default for 16-bit pixels: five bits each for red, green and blue, from high to low.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (m_BitsPerPixel == 32 || m_BitsPerPixel == 24)
    {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (compression == kBitFields)
    {
        // Either way the masks start 40 bytes into the header, so the read below serves both
        // layouts. Only the 40-byte header needs its end moved past them.
        if (headerSize == kInfoHeaderSize)
            masksEnd += 12;
        if (data.size() < masksEnd || (m_BitsPerPixel != 16 && m_BitsPerPixel != 32))
            return Refuse("bad bit fields");
        for (int i = 0; i < 3; ++i)
            masks[i] = ReadLeU32(data, h + kInfoHeaderSize + 4 * i);
        // 32-bit pixels are read as stored bytes: only the standard layout is accepted.
        if (m_BitsPerPixel == 32 && (masks[0] != 0xFF0000 || masks[1] != 0x00FF00 || masks[2] != 0x0000FF))
            return Refuse("unsupported 32-bit bit fields");
    }
    else if (compression != kRgb)
        return Refuse("compressed data");
    for (int i = 0; i < 3; ++i)
        m_Channels[i] = MakeChannel(masks[i]);

    switch (m_BitsPerPixel)
    {
    case 1:
    case 4:
    case 8:
        // A stated count of zero means the full range, such as 16 entries for 4 bits.
        m_PaletteCount = colorsUsed ? colorsUsed : 1u << m_BitsPerPixel;
        if (m_PaletteCount > 256u)
            return Refuse("bad palette size");
        break;
    case 16:
    case 24:
    case 32:
        m_PaletteCount = 0;
        break;
    default:
        return Refuse("unsupported bit depth");
    }
    // With a 40-byte header the palette starts at 14 + 40 = 54. If no count is stated and 8-bit
    // pixels start at 154, the room holds (154 - 54) / 4 = 25 entries, not 256.
    m_PaletteOffset = masksEnd;
    // Without a stated count the palette fills the room before the pixels, up to 2^bits entries.
    if (colorsUsed == 0 && m_PaletteCount && m_PixelOffset > m_PaletteOffset)
        m_PaletteCount = std::min(m_PaletteCount, (m_PixelOffset - m_PaletteOffset) / m_PaletteEntrySize);
    return true;
}

bool CBmpReader::Read(std::span<const uint8_t> data)
{
    m_Pixels.clear();
    return ReadHeader(data) && ReadPalette(data) && ReadRows(data);
}

bool CBmpReader::ReadPalette(std::span<const uint8_t> data)
{
    m_Palette.clear();
    // Summed in 64 bits so that a large count or offset cannot wrap round and pass the test.
    if (uint64_t(m_PaletteOffset) + uint64_t(m_PaletteCount) * m_PaletteEntrySize > data.size())
        return Refuse("truncated palette");
    for (uint32_t i = 0; i < m_PaletteCount; ++i)
    {
        const uint8_t* entry = data.data() + m_PaletteOffset + size_t(i) * m_PaletteEntrySize;
        // The fourth byte of a 4-byte entry is ignored, and alpha is set to 0.
        m_Palette.push_back({entry[0], entry[1], entry[2], 0});
    }
    return true;
}

bool CBmpReader::ReadRows(std::span<const uint8_t> data)
{
    // Rows are padded to a multiple of 4 bytes. Three 24-bit pixels use 72 bits, so (72 + 31) / 32
    // * 4 = 12 bytes.
    const uint64_t stride = (uint64_t(m_Width) * m_BitsPerPixel + 31) / 32 * 4;
    // The offset is tested first, because the subtraction would wrap if it lay beyond the data.
    if (m_PixelOffset > data.size() || stride * m_Height > data.size() - m_PixelOffset)
        return Refuse("truncated pixel data");
    m_Pixels.resize(size_t(m_Width) * m_Height);
    for (uint32_t y = 0; y < m_Height; ++y)
    {
        // Bottom-up files store the last row first: with height 10, output row 0 comes from stored
        // row 9.
        const uint32_t stored = m_TopDown ? y : m_Height - 1 - y;
        if (!ReadRow(data.data() + m_PixelOffset + stride * stored, &m_Pixels[size_t(y) * m_Width]))
            return Refuse("palette index out of range");
    }
    return true;
}

bool CBmpReader::ReadRow(const uint8_t* row, SPixel* out)
{
    switch (m_BitsPerPixel)
    {
    case 1:
    case 4:
    case 8:
    {
        const uint32_t bits = m_BitsPerPixel;
        const uint32_t mask = (1u << bits) - 1;
        for (uint32_t x = 0; x < m_Width; ++x)
        {
            const uint32_t bit = x * bits;
            // Leftmost pixels sit in the highest bits. At 4 bits, x = 0 shifts by 4 for the high
            // half of the byte and x = 1 shifts by 0 for the low half.
            const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
            // The palette may hold fewer entries than the bit depth can address, so each index is
            // checked before the lookup.
            if (index >= m_PaletteCount)
                return false;
            out[x] = m_Palette[index];
        }
        return true;
    }
    case 16:
        for (uint32_t x = 0; x < m_Width; ++x)
        {
            const uint32_t value = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
            // Channels are held as red, green, blue, while pixels are filled blue first, hence the
            // reversed indices.
            out[x] = {Expand(m_Channels[2], value), Expand(m_Channels[1], value),
                      Expand(m_Channels[0], value), 0};
        }
        return true;
    case 24:
        for (uint32_t x = 0; x < m_Width; ++x, row += 3)
            out[x] = {row[0], row[1], row[2], 0};
        return true;
    default:
        // Only 32-bit pixels carry a stored fourth byte into alpha.
        for (uint32_t x = 0; x < m_Width; ++x, row += 4)
            out[x] = {row[0], row[1], row[2], row[3]};
        return true;
    }
}

CBmpReader::SChannel CBmpReader::MakeChannel(uint32_t mask)
{
    // An empty mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined. The
    // empty channel returned here makes Expand yield 0.
    if (mask == 0)
        return {};
    const uint32_t shift = uint32_t(std::countr_zero(mask));
    // Mask 0x03E0 gives shift 5 and maximum 31.
    return {mask, shift, mask >> shift};
}

uint8_t CBmpReader::Expand(const SChannel& channel, uint32_t value)
{
    // Also guards the division below against a zero maximum.
    if (channel.m_Max == 0)
        return 0;
    const uint64_t level = (value & channel.m_Mask) >> channel.m_Shift;
    // Scales to 0..255, with half the divisor added for rounding. Level 16 of 31 gives (4080 + 15)
    // / 31 = 132. The 64-bit level keeps the product from overflowing with wide masks.
    return uint8_t((level * 255 + channel.m_Max / 2) / channel.m_Max);
}

} // namespace vx::imagelib
