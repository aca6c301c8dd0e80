#pragma once

#include "platform/gfx/DeviceChild.h"
#include "platform/gfx/Types.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vx::platform::gfx
{

class Surface;

// A texture of one level. MANAGED textures survive a Reset and can be locked; DEFAULT textures (render
// targets) cannot be locked and make Reset fail while they live. A new level is zero wherever it can be
// read: DEFAULT levels from the start, MANAGED ones when read before their first whole write.
class Texture final : public DeviceChild
{
public:
    // The whole level only (rect must be null). Without LockDiscard the copy holds the current texels.
    HResult LockRect(uint32_t level, LockedRect* locked, const void* rect, uint32_t flags);
    // Uploads the locked copy unless the lock was LockReadOnly.
    HResult UnlockRect(uint32_t level);
    // Replaces the whole level from bytes laid out as a lock lays them out (the level's pitch): one upload,
    // without a lock's copy. Refused for DEFAULT textures and for fewer bytes than the level holds.
    HResult WriteLevel(uint32_t level, std::span<const uint8_t> bytes);
    HResult GetLevelDesc(uint32_t level, SurfaceDesc* desc) const;
    HResult GetSurfaceLevel(uint32_t level, Ref<Surface>* surface);
    // The level converted to 8-bit blue, green, red, alpha, rows top to bottom (width x height x 4 bytes).
    // Refused for DEFAULT textures, like a lock.
    HResult ReadLevelBgra8(uint32_t level, std::span<uint8_t> destination);

    const SurfaceDesc& Desc() const { return m_Desc; }

private:
    friend class Device;
    Texture(Device& device, const SurfaceDesc& desc);
    ~Texture() override;

    SurfaceDesc m_Desc;
    std::unique_ptr<uint8_t[]> m_Staging; // a lock's copy; left undefined by a discarding lock
    bool m_Defined = false;               // the level's contents are known (written or zeroed)
    bool m_Locked = false;
    uint32_t m_LockFlags = 0;
};

} // namespace vx::platform::gfx
