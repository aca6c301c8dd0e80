#pragma once

#include "vx/misc/PathString.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Legacy (version 2) PVR texture containers, stored plain or LZO1X-compressed: a 52-byte little-endian
// header (height at 4, width at 8, pixel type in the low byte of the flags at 16, data size at 20, tag
// "PVR!" at 44), then the texture data, top level first.
namespace vx::graphics
{

class CSurface;

constexpr uint32_t kPvrHeaderSize = 52;
// Containers that unpack to at most this many bytes share one static buffer, overwritten by the next unpack.
constexpr uint32_t kPvrStaticUnpackSize = 0x40000;
// Larger stated sizes are refused rather than allocated.
constexpr uint32_t kPvrMaxUnpackSize = 1u << 30;

// True when a file name's extension is "pvr", "pvrlzo" or "lzo" (ASCII case ignored): such files are PVR
// containers, everything else goes to the image decoders.
bool IsPvrFileName(std::u16string_view fileName);

// Engine format code of a container pixel type, or 0 for a type that is refused.
uint32_t MapPvrPixelType(uint32_t pixelType);

// Bytes of a PVRTC top level: max(height / 4, 2) × max(width / b, 2) × 8, with b = 8 at 2 bits per pixel
// and 4 at 4 bits per pixel.
uint32_t GetPvrtcTopLevelSize(uint32_t width, uint32_t height, bool twoBitsPerPixel);

// An unpacked container: a view of the static buffer, or of m_Owned when the container was larger.
struct SPvrUnpacked
{
    std::span<const uint8_t> m_Data;
    std::unique_ptr<uint8_t[]> m_Owned;
};

// Unpacks an LZO1X stream followed by an 8-byte trailer whose last 4 bytes state the unpacked size. False
// for a short or corrupt stream, a stated size above kPvrMaxUnpackSize, beyond what the stream could give,
// other than the unpacked length, or other than the header implies (the header and its data size, which
// lies between the top level and the whole mipmap chain of a picture within the image limits). Before the
// header is read no buffer larger than the static one or the stream is made.
bool UnpackLzo(std::span<const uint8_t> packed, SPvrUnpacked& unpacked);

// Checks a whole container (tag, pixel type, data inside the block and covering the top level) and answers
// its size and engine format; each output may be null.
bool ReadPvr(uint32_t* width, uint32_t* height, uint32_t* format, std::span<const uint8_t> container);

// ReadPvr on the container held in a file's data: unpacked when the name's extension is "pvrlzo" or "lzo"
// (ASCII case ignored). Without data the file is read through the file-access providers.
bool GetPvrInfo(const CPathString& fileName, uint32_t& width, uint32_t& height, uint32_t& format,
                std::span<const uint8_t> data);

// What a surface receives from a container: the top level only, with the engine format it is written in.
// RGBA-ordered types arrive converted to BGRA8, the format their surfaces fall back to.
struct SPvrUpload
{
    uint32_t m_Format = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::span<const uint8_t> m_Pixels; // into the container, or into m_Converted
    std::vector<uint8_t> m_Converted;
};

// False when the container is refused by ReadPvr, its width differs from the surface's, or its type is
// PVRTC or ETC1, which no surface decodes.
bool PreparePvrUpload(std::span<const uint8_t> container, uint32_t surfaceWidth, SPvrUpload& upload);

// Writes a container's top level into the surface (PreparePvrUpload, then CSurface::WritePixels).
bool UploadPvr(std::span<const uint8_t> container, CSurface* surface);
// UploadPvr on the container held in a file's data, as GetPvrInfo finds it.
bool LoadPvr(const CPathString& fileName, CSurface* surface, std::span<const uint8_t> data);

} // namespace vx::graphics
