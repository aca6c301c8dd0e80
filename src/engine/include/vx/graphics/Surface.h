#pragma once

#include "vx/misc/PathString.h"
#include "vx/misc/String.h"
#include "vx/res/ResultCodes.h"

#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vx::res
{
class CImageAssetDesc;
}

namespace vx::graphics
{

class CGraphicsFactory;

// One picture: a device texture in one of the engine's formats, optionally a copy of its pixels in
// memory (blue, green, red, alpha bytes, rows top to bottom), and a place in the graphics factory's
// least-recently-used list while it has a device texture. Textures over the surface count references
// on it; the last release hands it to the factory, which deletes it in its next update.
class CSurface
{
public:
    enum Flags : uint8_t
    {
        FlagRenderTarget = 0x08,
        FlagEvicted = 0x40,   // unloaded by trimming; filled again on next use
        FlagOwnPixels = 0x80, // the pixel copy is the content: never freed by an unload, never read back
    };

    // Engine format codes 1..16 ("internal_format").
    enum Format : uint16_t
    {
        FormatBgra8 = 1,
        FormatDxt1 = 11,
        FormatDxt3 = 13,
        FormatDxt5 = 15,
        FormatA8 = 16,
    };

    // Flags keep their low six bits; format 1.
    CSurface(uint16_t width, uint16_t height, uint8_t flags);
    // Size, flags and format (when given) of the description, which becomes the owner.
    explicit CSurface(const res::CImageAssetDesc& desc);
    ~CSurface();
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // Bits per pixel of an engine format code; 0 for code 0 and unknown codes.
    static uint32_t GetBitsPerPixel(uint32_t format);

    // Creates the device texture. ResRefused when the device cannot hold the size (the surface is then
    // never loaded again); 0 otherwise, also without a device or when the device refuses.
    res::Result Create();
    // True without a device; else whether the device's maximum texture size holds the size.
    bool CheckSize(uint32_t width, uint32_t height) const;
    void ReleaseDeviceObjects();

    // width x height x 4 zero bytes, when there is no copy yet.
    void AllocatePixels();
    void FreePixels();

    // The device texture, loaded through the factory when missing; may stay null.
    platform::gfx::Texture* GetD3DTexture();
    // Moves the surface to the most recently used end, at most once per frame stamp.
    void Touch();
    void Unlink();

    // Replaces the whole top level. rows and width must be the surface's; bytes must cover the level
    // in the surface's format. Without a device texture the bytes wait in the pixel copy (false).
    bool WritePixels(const uint8_t* pixels, size_t bytes, uint32_t width, uint32_t rows);
    // width x height x 4 bytes of BGRA.
    void Upload(const uint8_t* pixels);
    // The pixel copy into the device texture, which is made for it when missing; false without a copy, a
    // device or a size the device holds.
    bool UploadPixels();
    // Whether a device exists to hold textures.
    static bool HasDevice();
    // The device texture's top level, as BGRA, into the pixel copy.
    void ReadPixels();

    void AddRef() { ++m_RefCount; }
    void Release();

    // The owning description's "file", or the empty id.
    IdString GetSourceFile() const;

    platform::gfx::Texture* GetDeviceTexture() const { return m_D3DTexture.Get(); }
    uint8_t* GetPixels() const { return m_Pixels.get(); }
    uint16_t GetWidth() const { return m_Width; }
    uint16_t GetHeight() const { return m_Height; }
    uint16_t GetRefCount() const { return m_RefCount; }
    uint8_t GetFlags() const { return m_Flags; }
    void SetFlags(uint8_t flags) { m_Flags = flags; }
    bool IsRenderTarget() const { return (m_Flags & FlagRenderTarget) != 0; }
    uint16_t GetFormat() const { return m_Format; }
    uint32_t GetDeviceSize() const { return m_DeviceSize; }
    uint32_t GetLastUseTime() const { return m_LastUseTime; }
    bool IsRestoreFailed() const { return m_RestoreFailed; }
    const CPathString& GetSourcePath() const { return m_SourcePath; }
    void SetSourcePath(const CPathString& path) { m_SourcePath = path; }
    const res::CImageAssetDesc* GetOwner() const { return m_Owner; }
    CSurface* GetMoreRecent() const { return m_MoreRecent; }
    CSurface* GetLessRecent() const { return m_LessRecent; }

private:
    // The device texture for the surface's size and format, when there is a device; the pixel copy stays.
    void CreateDeviceTexture();
    // The pixel copy's size in bytes.
    size_t PixelBytes() const { return static_cast<size_t>(m_Width) * m_Height * 4; }

    platform::gfx::Ref<platform::gfx::Texture> m_D3DTexture;
    std::unique_ptr<uint8_t[]> m_Pixels;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint16_t m_RefCount = 0;
    uint8_t m_Flags = 0;
    uint16_t m_Format = FormatBgra8;
    uint32_t m_DeviceSize = 0;  // bytes, counted in the factory's used memory while the texture exists
    uint32_t m_LastUseTime = 0; // frame stamp, ms
    bool m_Busy = false;
    CPathString m_SourcePath;
    bool m_RestoreFailed = false;
    const res::CImageAssetDesc* m_Owner = nullptr; // not owned
    CSurface* m_MoreRecent = nullptr;
    CSurface* m_LessRecent = nullptr;

    friend class CGraphicsFactory;
};

} // namespace vx::graphics
