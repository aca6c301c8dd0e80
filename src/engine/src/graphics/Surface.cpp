/*
 * Manages an image's device texture together with an optional copy of its pixels in memory.
 * GetD3DTexture is the usual way in: it asks the graphics factory to load the surface when no
 * texture exists, and marks it as recently used. Creating and releasing the texture keeps the
 * factory's memory total in step through m_DeviceSize. Writes go to the texture when there is one
 * and otherwise into the memory copy, which UploadPixels can send later. The last Release queues
 * the surface with the factory rather than deleting it on the spot.
 */
#include "vx/graphics/Surface.h"

#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/D3D9Log.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/Log.h"
#include "vx/res/ImageAssetDesc.h"

#include "platform/gfx/PixelFormat.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vx::graphics
{
namespace gfx = platform::gfx;

namespace
{

struct CFormatInfo
{
    // Bits per pixel of the engine format, filled in even where no device format exists. For
    // block-compressed formats it is the average over a block.
    uint32_t m_Bits;
    gfx::Format m_DeviceFormat; // Unknown: no device format, falls back to A8R8G8B8
};

// By engine format code.
constexpr std::array<CFormatInfo, 17> s_Formats = {{
    {0, gfx::Format::Unknown},
    {32, gfx::Format::A8R8G8B8}, // BGRA8
    {32, gfx::Format::Unknown},  // RGBA8
    {16, gfx::Format::A4R4G4B4}, // BGRA4
    {16, gfx::Format::Unknown},  // RGBA4
    {16, gfx::Format::R5G6B5},   // RGB565
    {16, gfx::Format::A1R5G5B5}, // BGRA5551
    {16, gfx::Format::Unknown},  // RGBA5551
    {4, gfx::Format::Unknown},   // PVRTC4
    {2, gfx::Format::Unknown},   // PVRTC2
    {4, gfx::Format::Unknown},   // ETC1
    {4, gfx::Format::Dxt1},
    {8, gfx::Format::Unknown}, // DXT2
    {8, gfx::Format::Dxt3},
    {8, gfx::Format::Unknown}, // DXT4
    {8, gfx::Format::Dxt5},
    {8, gfx::Format::A8},
}};

// Drops the top two flag bits of what the caller passes to the size constructor.
constexpr uint8_t s_ConstructorFlagMask = 0x3F;

// Null while there is no device, so callers must test the result.
gfx::Device* CurrentDevice()
{
    return CD3D9DeviceHolder::Instance().m_Device.Get();
}

bool HasDeviceFormat(uint32_t format)
{
    // The range test comes first, so an unlisted code never indexes the table.
    return format < s_Formats.size() && s_Formats[format].m_DeviceFormat != gfx::Format::Unknown;
}

// The device format that holds an engine format: A8R8G8B8 for codes without one of their own.
gfx::Format DeviceFormatOf(uint32_t format)
{
    return HasDeviceFormat(format) ? s_Formats[format].m_DeviceFormat : gfx::Format::A8R8G8B8;
}

// The device format of an engine code; codes without one log and become BGRA8.
gfx::Format MapFormat(uint16_t& format)
{
    if (HasDeviceFormat(format))
    {
        return s_Formats[format].m_DeviceFormat;
    }
    VX_LOG("graphics", misc::LogError, "unknown format for windows texture: %d, using ARGB8 by default",
           static_cast<int>(format));
    // Written back to the caller, so later size calculations use 32 bits per pixel and match the
    // A8R8G8B8 texture. It follows the log call, which has to report the code as it came in.
    format = CSurface::FormatBgra8;
    return gfx::Format::A8R8G8B8;
}

} // namespace

CSurface::CSurface(uint16_t width, uint16_t height, uint8_t flags)
    : m_Width(width), m_Height(height), m_Flags(flags & s_ConstructorFlagMask)
{
}

// An internal format of 0 means none was given and becomes BGRA8. Only the description's address
// is kept; GetSourceFile follows it until Release clears it.
CSurface::CSurface(const res::CImageAssetDesc& desc)
    : m_Width(desc.GetImageSize().width), m_Height(desc.GetImageSize().height),
      m_Flags(static_cast<uint8_t>(desc.GetImageFlags())),
      m_Format(desc.GetInternalFormat() != 0 ? desc.GetInternalFormat() : uint16_t{FormatBgra8}),
      m_Owner(&desc)
{
}

CSurface::~CSurface()
{
    // With FlagOwnPixels cleared, FreePixels no longer holds on to the copy during the release
    // below.
    m_Flags &= static_cast<uint8_t>(~(FlagEvicted | FlagOwnPixels));
    ReleaseDeviceObjects();
}

uint32_t CSurface::GetBitsPerPixel(uint32_t format)
{
    return format < s_Formats.size() ? s_Formats[format].m_Bits : 0;
}

// Without a device there is no limit to compare with, so every size passes. The factory's limits
// take precedence over the device's own, and a side equal to the limit is accepted.
bool CSurface::CheckSize(uint32_t width, uint32_t height) const
{
    if (!CurrentDevice())
    {
        return true;
    }
    CGraphicsFactory* factory = g_GraphicsFactory;
    const gfx::Caps& caps = CD3D9DeviceHolder::Instance().m_Caps;
    const uint32_t maxWidth = factory ? factory->GetMaxSurfaceWidth() : caps.maxTextureWidth;
    const uint32_t maxHeight = factory ? factory->GetMaxSurfaceHeight() : caps.maxTextureHeight;
    return width <= maxWidth && height <= maxHeight;
}

// ResOk means the size was accepted, not that a texture exists: with no device, or when the device
// refuses, m_D3DTexture stays null.
res::Result CSurface::Create()
{
    if (!CheckSize(m_Width, m_Height))
    {
        VX_LOG("CSurface", misc::LogError,
               "Invalid surface '%s' parameters: width = %d, height = %d, format = %d, flags = %d",
               GetSourceFile().CStr(), m_Width, m_Height, m_Format, m_Flags);
        // Keeps GetD3DTexture and UploadPixels from trying again for a surface that cannot be
        // made.
        m_RestoreFailed = true;
        return res::ResRefused;
    }
    // The old texture goes first, while m_DeviceSize still holds the amount to take off the
    // factory's total.
    ReleaseDeviceObjects();
    CreateDeviceTexture();
    return res::ResOk;
}

void CSurface::CreateDeviceTexture()
{
    // Runs before the device test, so m_Format is replaced by a supported code even when no
    // texture can be made.
    const gfx::Format deviceFormat = MapFormat(m_Format);
    gfx::Device* device = CurrentDevice();
    if (!device)
    {
        return;
    }
    // Direct3D 9 allows render targets only in the default pool; other textures use the managed
    // pool, whose contents the runtime restores after a device reset.
    const bool renderTarget = IsRenderTarget();
    const gfx::HResult result =
        device->CreateTexture(m_Width, m_Height, 1, renderTarget ? gfx::UsageRenderTarget : 0, deviceFormat,
                              renderTarget ? gfx::Pool::Default : gfx::Pool::Managed, &m_D3DTexture);
    if (gfx::Failed(result))
    {
        LogD3D9Failure(misc::LogError, "Create texture", result);
        return;
    }
    // 64 bits: 16384 x 16384 x 32 overflows 32 bits before the division.
    m_DeviceSize =
        static_cast<uint32_t>(static_cast<uint64_t>(GetBitsPerPixel(m_Format)) * m_Height * m_Width / 8);
    if (CGraphicsFactory* factory = g_GraphicsFactory)
    {
        factory->AddUsedMemory(m_DeviceSize);
    }
    // Has to follow the creation, as Touch ignores a surface without a texture.
    Touch();
}

void CSurface::ReleaseDeviceObjects()
{
    if (m_D3DTexture)
    {
        m_D3DTexture = nullptr;
        if (CGraphicsFactory* factory = g_GraphicsFactory)
        {
            factory->RemoveUsedMemory(m_DeviceSize);
        }
        m_DeviceSize = 0;
    }
    // Done even when there was no texture, so the factory's list does not keep a pointer to a
    // surface being destroyed.
    Unlink();
    FreePixels();
}

void CSurface::AllocatePixels()
{
    if (!m_Pixels)
    {
        // The new buffer is zero filled; an existing copy is left alone.
        m_Pixels = std::make_unique<uint8_t[]>(PixelBytes());
    }
}

void CSurface::FreePixels()
{
    // Pixels marked with FlagOwnPixels outlive the device texture and are kept here.
    if ((m_Flags & FlagOwnPixels) == 0)
    {
        m_Pixels.reset();
    }
}

gfx::Texture* CSurface::GetD3DTexture()
{
    // Guards against re-entry: if loading writes through WritePixels, that calls this method
    // again, and the inner call must return the current texture, possibly null, instead of
    // starting a second load.
    if (m_Busy)
    {
        return m_D3DTexture.Get();
    }
    m_Busy = true;
    if (!m_D3DTexture && !m_RestoreFailed)
    {
        if (CGraphicsFactory* factory = g_GraphicsFactory)
        {
            factory->LoadSurfaceData(this);
        }
    }
    Touch();
    m_Busy = false;
    return m_D3DTexture.Get();
}

void CSurface::Touch()
{
    CGraphicsFactory* factory = g_GraphicsFactory;
    if (!m_D3DTexture || !factory)
    {
        return;
    }
    const uint32_t now = factory->GetFrameTimeStamp();
    // One move per frame is enough: a surface drawn 50 times under the same stamp moves once. A
    // stamp of 0 does not count as a match.
    if (m_LastUseTime == now && now != 0)
    {
        return;
    }
    m_LastUseTime = now;
    factory->MoveToMostRecent(this);
}

void CSurface::Unlink()
{
    if (CGraphicsFactory* factory = g_GraphicsFactory)
    {
        factory->Unlink(this);
    }
}

// Accepts only a full image of the surface's exact size. True means the texture was written; false
// also covers the case where the pixels were only kept in memory.
bool CSurface::WritePixels(const uint8_t* pixels, size_t bytes, uint32_t width, uint32_t rows)
{
    if (rows != m_Height || width != m_Width)
    {
        return false;
    }
    // Measured in the device format, because a code such as RGBA8 is stored as A8R8G8B8.
    const gfx::LevelLayout level = gfx::LayoutOf(DeviceFormatOf(m_Format), m_Width, m_Height);
    if (bytes < level.Size())
    {
        VX_LOG("CSurface", misc::LogError, "Too few pixel bytes for surface '%s': %zu, the level needs %zu",
               GetSourceFile().CStr(), bytes, level.Size());
        return false;
    }
    if (!GetD3DTexture())
    {
        AllocatePixels();
        // UploadPixels passes m_Pixels itself, and memcpy must not be given overlapping buffers.
        if (pixels != m_Pixels.get())
        {
            std::memcpy(m_Pixels.get(), pixels, std::min(bytes, PixelBytes()));
        }
        return false;
    }
    if (!CurrentDevice())
    {
        return false;
    }
    const gfx::HResult written = m_D3DTexture->WriteLevel(0, std::span<const uint8_t>(pixels, level.Size()));
    if (gfx::Failed(written))
    {
        LogD3D9Failure(misc::LogError, "WriteLevel", written);
        return false;
    }
    return true;
}

// No size is passed, so the buffer must hold at least PixelBytes() bytes.
void CSurface::Upload(const uint8_t* pixels)
{
    if (!m_D3DTexture)
    {
        GetD3DTexture();
    }
    WritePixels(pixels, PixelBytes(), m_Width, m_Height);
}

bool CSurface::UploadPixels()
{
    if (!m_Pixels)
    {
        return false;
    }
    if (!m_D3DTexture)
    {
        // The copy is the content: the texture is made for it rather than loaded from the source again.
        if (m_RestoreFailed || !CheckSize(m_Width, m_Height))
        {
            return false;
        }
        // Create would not do here: it releases first, and that frees m_Pixels unless
        // FlagOwnPixels is set.
        CreateDeviceTexture();
        if (!m_D3DTexture)
        {
            return false;
        }
    }
    return WritePixels(m_Pixels.get(), PixelBytes(), m_Width, m_Height);
}

bool CSurface::HasDevice()
{
    return CurrentDevice() != nullptr;
}

void CSurface::ReadPixels()
{
    gfx::Texture* texture = m_D3DTexture ? m_D3DTexture.Get() : GetD3DTexture();
    // Refreshes an existing copy only: AllocatePixels must have run before, and pixels marked with
    // FlagOwnPixels are not overwritten.
    if (!texture || !m_Pixels || (m_Flags & FlagOwnPixels) != 0)
    {
        return;
    }
    // Refused for render targets, which cannot be locked either: the copy stays as it is.
    texture->ReadLevelBgra8(0, std::span<uint8_t>(m_Pixels.get(), PixelBytes()));
}

void CSurface::Release()
{
    // The count stops at zero instead of wrapping around.
    if (m_RefCount > 0)
    {
        --m_RefCount;
    }
    if (m_RefCount != 0)
    {
        return;
    }
    // Deletion happens later, and the description may be gone by then; from here on GetSourceFile
    // returns an empty name.
    m_Owner = nullptr;
    if (CGraphicsFactory* factory = g_GraphicsFactory)
    {
        factory->QueueForDeletion(this);
    }
}

IdString CSurface::GetSourceFile() const
{
    return m_Owner ? m_Owner->GetFirstFile() : IdString();
}

} // namespace vx::graphics
