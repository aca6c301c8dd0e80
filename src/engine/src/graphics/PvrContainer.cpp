#include "vx/graphics/PvrContainer.h"

#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/ReleaseFileData.h"
#include "vx/graphics/Surface.h"
#include "vx/imagelib/DecodedImage.h"
#include "vx/imagelib/ImageLib.h"
#include "vx/misc/LittleEndian.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <new>

namespace vx::graphics
{
namespace
{

using misc::ReadLeU32;

constexpr size_t kHeightOffset = 4;
constexpr size_t kWidthOffset = 8;
constexpr size_t kFlagsOffset = 16;
constexpr size_t kDataSizeOffset = 20;
constexpr size_t kTagOffset = 44;
constexpr uint8_t kTag[4] = {'P', 'V', 'R', '!'};
constexpr uint32_t kBgra8 = 1;
// A compressed container ends in 8 bytes, the last 4 its unpacked size.
constexpr size_t kLzoTrailerSize = 8;
// LZO1X gives at most this many bytes for each byte of stream (a match of extended length).
constexpr uint64_t kLzoMaxExpansion = 255;

enum class Layout
{
    Bits8,
    Bits16,
    Bits32,
    Blocks8,  // 4 × 4 blocks of 8 bytes
    Blocks16, // 4 × 4 blocks of 16 bytes
    Pvrtc2,
    Pvrtc4,
};

struct SPixelType
{
    uint32_t m_Type;
    uint32_t m_Format;
    Layout m_Layout;
    bool m_Uploadable;
};

constexpr SPixelType s_PixelTypes[] = {
    {0, 3, Layout::Bits16, true},     // ARGB 4444
    {1, 6, Layout::Bits16, true},     // ARGB 1555
    {2, 5, Layout::Bits16, true},     // RGB 565
    {5, 1, Layout::Bits32, true},     // ARGB 8888
    {16, 4, Layout::Bits16, true},    // RGBA 4444, converted
    {17, 7, Layout::Bits16, true},    // RGBA 5551, converted
    {18, 2, Layout::Bits32, true},    // RGBA 8888, converted
    {19, 5, Layout::Bits16, true},    // RGB 565
    {24, 9, Layout::Pvrtc2, false},   // PVRTC 2 bits per pixel
    {25, 8, Layout::Pvrtc4, false},   // PVRTC 4 bits per pixel
    {32, 11, Layout::Blocks8, true},  // DXT1
    {34, 13, Layout::Blocks16, true}, // DXT3
    {36, 15, Layout::Blocks16, true}, // DXT5
    {54, 10, Layout::Blocks8, false}, // ETC1
    {64, 16, Layout::Bits8, true},    // A8
};

const SPixelType* FindPixelType(uint32_t type)
{
    const auto found = std::find_if(std::begin(s_PixelTypes), std::end(s_PixelTypes),
                                    [type](const SPixelType& t) { return t.m_Type == type; });
    return found == std::end(s_PixelTypes) ? nullptr : found;
}

uint64_t TopLevelSize(Layout layout, uint32_t width, uint32_t height)
{
    const uint64_t blocks = (uint64_t(width) + 3) / 4 * ((uint64_t(height) + 3) / 4);
    switch (layout)
    {
    case Layout::Bits8:
        return uint64_t(width) * height;
    case Layout::Bits16:
        return uint64_t(width) * height * 2;
    case Layout::Bits32:
        return uint64_t(width) * height * 4;
    case Layout::Blocks8:
        return blocks * 8;
    case Layout::Blocks16:
        return blocks * 16;
    case Layout::Pvrtc2:
        return GetPvrtcTopLevelSize(width, height, true);
    case Layout::Pvrtc4:
        return GetPvrtcTopLevelSize(width, height, false);
    }
    return 0;
}

// The pixel type of a container ReadPvr accepted.
const SPixelType& PixelTypeOf(std::span<const uint8_t> container)
{
    return *FindPixelType(container[kFlagsOffset]);
}

// The pixel type of a whole header with its tag, or null.
const SPixelType* HeaderPixelType(std::span<const uint8_t> head)
{
    if (head.size() < kPvrHeaderSize || !std::equal(std::begin(kTag), std::end(kTag), &head[kTagOffset]))
        return nullptr;
    return FindPixelType(head[kFlagsOffset]);
}

// Bytes of the top level and every smaller level down to 1 × 1.
uint64_t MipChainSize(Layout layout, uint32_t width, uint32_t height)
{
    uint64_t total = TopLevelSize(layout, width, height);
    while (width > 1 || height > 1)
    {
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
        total += TopLevelSize(layout, width, height);
    }
    return total;
}

// The unpacked size a container's header implies: the header and its stated data, which must cover the top
// level and fit in the mipmap chain of a picture within the image limits. 0 when it implies none.
uint64_t ImpliedContainerSize(std::span<const uint8_t> head)
{
    const SPixelType* type = HeaderPixelType(head);
    if (!type)
        return 0;
    const uint32_t width = ReadLeU32(head, kWidthOffset);
    const uint32_t height = ReadLeU32(head, kHeightOffset);
    const uint64_t dataSize = ReadLeU32(head, kDataSizeOffset);
    if (width > imagelib::kMaxImageSide || height > imagelib::kMaxImageSide ||
        dataSize < TopLevelSize(type->m_Layout, width, height) ||
        dataSize > MipChainSize(type->m_Layout, width, height))
        return 0;
    return kPvrHeaderSize + dataSize;
}

// Bit replication from `bits` to 8 bits.
uint8_t Widen(uint32_t value, uint32_t bits)
{
    return uint8_t(bits == 1 ? value * 255 : (value << (8 - bits)) | (value >> (2 * bits - 8)));
}

// RGBA-ordered pixels as BGRA8, each converter reading one source pixel.
void Rgba4444ToBgra(const uint8_t* in, uint8_t* out)
{
    const uint32_t v = uint32_t(in[0]) | uint32_t(in[1]) << 8;
    out[0] = Widen((v >> 4) & 0xF, 4);
    out[1] = Widen((v >> 8) & 0xF, 4);
    out[2] = Widen(v >> 12, 4);
    out[3] = Widen(v & 0xF, 4);
}

void Rgba5551ToBgra(const uint8_t* in, uint8_t* out)
{
    const uint32_t v = uint32_t(in[0]) | uint32_t(in[1]) << 8;
    out[0] = Widen((v >> 1) & 0x1F, 5);
    out[1] = Widen((v >> 6) & 0x1F, 5);
    out[2] = Widen(v >> 11, 5);
    out[3] = Widen(v & 1, 1);
}

void Rgba8888ToBgra(const uint8_t* in, uint8_t* out)
{
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = in[3];
}

struct SConversion
{
    uint32_t m_Type;
    uint32_t m_SourceBytes;
    void (*m_Convert)(const uint8_t*, uint8_t*);
};

constexpr SConversion s_Conversions[] = {
    {16, 2, Rgba4444ToBgra},
    {17, 2, Rgba5551ToBgra},
    {18, 4, Rgba8888ToBgra},
};

// Calls use(container) on the container held in a file's data: read through the file-access providers when
// no data is given, unpacked when the name's extension asks for it. Every buffer is released afterwards.
template <class TUse> bool WithContainer(const CPathString& fileName, std::span<const uint8_t> data, TUse use)
{
    fs::CFileData file;
    if (data.empty())
    {
        if (!fs::CFileAccessProviders::Instance().ReadFile(fileName, file))
            return false;
        data = {file.data, file.size};
    }
    SPvrUnpacked unpacked;
    bool ok = true;
    if (imagelib::HasFileExtension(fileName.Text(), u"pvrlzo") ||
        imagelib::HasFileExtension(fileName.Text(), u"lzo"))
    {
        ok = UnpackLzo(data, unpacked);
        data = unpacked.m_Data;
    }
    ok = ok && use(data);
    if (file.data)
        fs::ReleaseFileData(&file);
    return ok;
}

} // namespace

bool IsPvrFileName(std::u16string_view fileName)
{
    return imagelib::HasFileExtension(fileName, u"pvr") || imagelib::HasFileExtension(fileName, u"pvrlzo") ||
           imagelib::HasFileExtension(fileName, u"lzo");
}

uint32_t MapPvrPixelType(uint32_t pixelType)
{
    const SPixelType* type = FindPixelType(pixelType);
    return type ? type->m_Format : 0;
}

uint32_t GetPvrtcTopLevelSize(uint32_t width, uint32_t height, bool twoBitsPerPixel)
{
    const uint32_t blockWidth = twoBitsPerPixel ? 8 : 4;
    return std::max(height / 4, 2u) * std::max(width / blockWidth, 2u) * 8;
}

bool UnpackLzo(std::span<const uint8_t> packed, SPvrUnpacked& unpacked)
{
    // Only the main thread loads textures, which the shared buffer relies on.
    alignas(16) static uint8_t s_Buffer[kPvrStaticUnpackSize];
    static const bool s_LzoReady = lzo_init() == LZO_E_OK;

    if (!s_LzoReady || packed.size() < kLzoTrailerSize)
        return false;
    const std::span<const uint8_t> stream = packed.first(packed.size() - kLzoTrailerSize);
    const uint32_t size = ReadLeU32(packed, packed.size() - 4);
    if (size < kPvrHeaderSize || size > kPvrMaxUnpackSize || size > stream.size() * kLzoMaxExpansion)
        return false;

    std::unique_ptr<uint8_t[]> owned;
    const auto bufferFor = [&owned](uint32_t capacity)
    {
        owned.reset();
        if (capacity <= kPvrStaticUnpackSize)
            return s_Buffer;
        owned.reset(new (std::nothrow) uint8_t[capacity]);
        return owned.get();
    };
    const auto unpack = [&stream](uint8_t* buffer, lzo_uint& length)
    {
        return buffer ? lzo1x_decompress_safe(stream.data(), stream.size(), buffer, &length, nullptr)
                      : LZO_E_ERROR;
    };

    // A first pass fills the static buffer, or one of the stream's size and a header when that is larger:
    // a run of literals is never longer than the stream, so the pass holds the header. When the stated size
    // is larger still, only a header that implies it gets a buffer of that size, for a second pass.
    const uint32_t firstCapacity = uint32_t(
        std::min<uint64_t>(size, std::max<uint64_t>(kPvrStaticUnpackSize, stream.size() + kPvrHeaderSize)));
    uint8_t* buffer = bufferFor(firstCapacity);
    lzo_uint length = firstCapacity;
    int result = unpack(buffer, length);
    if (result == LZO_E_OUTPUT_OVERRUN && firstCapacity < size &&
        ImpliedContainerSize({buffer, length}) == size)
    {
        buffer = bufferFor(size);
        length = size;
        result = unpack(buffer, length);
    }
    if (result != LZO_E_OK || length != size || ImpliedContainerSize({buffer, length}) != size)
        return false;
    unpacked.m_Data = std::span<const uint8_t>(buffer, length);
    unpacked.m_Owned = std::move(owned);
    return true;
}

bool ReadPvr(uint32_t* width, uint32_t* height, uint32_t* format, std::span<const uint8_t> container)
{
    const SPixelType* type = HeaderPixelType(container);
    if (!type)
        return false;
    const uint32_t w = ReadLeU32(container, kWidthOffset);
    const uint32_t h = ReadLeU32(container, kHeightOffset);
    const uint64_t dataSize = ReadLeU32(container, kDataSizeOffset);
    if (dataSize > container.size() - kPvrHeaderSize || dataSize < TopLevelSize(type->m_Layout, w, h))
        return false;
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (format)
        *format = type->m_Format;
    return true;
}

bool GetPvrInfo(const CPathString& fileName, uint32_t& width, uint32_t& height, uint32_t& format,
                std::span<const uint8_t> data)
{
    return WithContainer(fileName, data,
                         [&](std::span<const uint8_t> container)
                         { return ReadPvr(&width, &height, &format, container); });
}

bool PreparePvrUpload(std::span<const uint8_t> container, uint32_t surfaceWidth, SPvrUpload& upload)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    if (!ReadPvr(&width, &height, &format, container) || width != surfaceWidth)
        return false;
    const SPixelType& type = PixelTypeOf(container);
    if (!type.m_Uploadable)
        return false;

    upload.m_Width = width;
    upload.m_Height = height;
    upload.m_Format = format;
    upload.m_Pixels = container.subspan(kPvrHeaderSize, size_t(TopLevelSize(type.m_Layout, width, height)));
    upload.m_Converted.clear();
    const auto conversion = std::find_if(std::begin(s_Conversions), std::end(s_Conversions),
                                         [&](const SConversion& c) { return c.m_Type == type.m_Type; });
    if (conversion == std::end(s_Conversions))
        return true;

    const size_t pixels = size_t(width) * height;
    upload.m_Converted.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i)
        conversion->m_Convert(upload.m_Pixels.data() + i * conversion->m_SourceBytes,
                              &upload.m_Converted[i * 4]);
    upload.m_Pixels = upload.m_Converted;
    upload.m_Format = kBgra8;
    return true;
}

bool UploadPvr(std::span<const uint8_t> container, CSurface* surface)
{
    SPvrUpload upload;
    return surface && PreparePvrUpload(container, surface->GetWidth(), upload) &&
           surface->WritePixels(upload.m_Pixels.data(), upload.m_Pixels.size(), upload.m_Width,
                                upload.m_Height);
}

bool LoadPvr(const CPathString& fileName, CSurface* surface, std::span<const uint8_t> data)
{
    return surface &&
           WithContainer(fileName, data,
                         [&](std::span<const uint8_t> container) { return UploadPvr(container, surface); });
}

} // namespace vx::graphics
