#pragma once

#include "vx/fs/FileData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Encoders that make image fixtures in memory, so that no test or benchmark depends on sample files.
namespace vx::test
{

using Bytes = std::vector<uint8_t>;

// A block over bytes the caller keeps (kind 3: nothing to release).
inline fs::CFileData ViewOf(const Bytes& bytes)
{
    return {bytes.data(), uint32_t(bytes.size()), fs::FileDataView};
}

// Photo-like samples: smooth gradients, noise and hard edges; `channels` interleaved bytes per pixel.
Bytes MakePattern(uint32_t width, uint32_t height, int channels, uint32_t seed = 1);

struct SPngPicture
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    int m_ColorType = 2; // PNG_COLOR_TYPE_*
    int m_BitDepth = 8;
    bool m_Interlaced = false;
    std::vector<uint8_t> m_Palette;      // RGB triples
    std::vector<uint8_t> m_Transparency; // tRNS entries (alpha per palette index)
    Bytes m_Rows; // packed rows as the colour type and depth lay them out (16-bit samples big-endian)
};
Bytes WritePng(const SPngPicture& picture);

struct SJpegPicture
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    int m_Components = 3; // 1 gray, 3 RGB, 4 CMYK
    int m_Quality = 90;
    bool m_Subsampled = true; // 4:2:0 for colour images, else 4:4:4
    Bytes m_Pixels;           // interleaved samples, rows top to bottom
};
Bytes WriteJpeg(const SJpegPicture& picture);

struct SGifControl
{
    uint8_t m_Flags = 0;
    uint16_t m_Delay = 0;
    uint8_t m_Transparent = 0;
};

struct SGifFrame
{
    int m_Left = 0;
    int m_Top = 0;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Interlaced = false;
    std::optional<SGifControl> m_Control; // written before the image
    std::vector<uint8_t> m_LocalMap;      // RGB triples; empty: none
    Bytes m_Pixels;                       // indexes, in display order
};

struct SGifPicture
{
    int m_Width = 0;
    int m_Height = 0;
    int m_Background = 0;
    std::vector<uint8_t> m_GlobalMap; // RGB triples, power-of-two count; empty: none
    std::vector<SGifFrame> m_Frames;
};
Bytes WriteGif(const SGifPicture& picture);

struct SBmpPicture
{
    int32_t m_Width = 0;
    int32_t m_Height = 0; // negative: top-down
    uint16_t m_BitsPerPixel = 24;
    uint32_t m_HeaderSize = 40; // 12, 40, 108 or 124
    uint32_t m_Compression = 0;
    std::vector<uint32_t> m_Masks;  // written after a 40-byte header or inside larger ones
    std::vector<uint8_t> m_Palette; // BGR(A) entries as stored
    Bytes m_Rows;                   // rows as stored (bottom-up unless top-down), each padded to 4 bytes
};
Bytes WriteBmp(const SBmpPicture& picture);

struct SJ2kComponent
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Dx = 1;
    uint32_t m_Dy = 1;
    uint32_t m_Precision = 8;
    bool m_Signed = false;
    std::vector<int32_t> m_Samples;
};

struct SJ2kPicture
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_Jp2 = false;   // JP2 file rather than a bare codestream
    int m_ColorSpace = 1; // OPJ_COLOR_SPACE
    std::vector<SJ2kComponent> m_Components;
};
// Lossless; empty on failure.
Bytes WriteJ2k(const SJ2kPicture& picture);

} // namespace vx::test
