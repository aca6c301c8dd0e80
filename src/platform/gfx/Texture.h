#pragma once

#include "platform/gfx/DeviceChild.h"
#include "platform/gfx/Types.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vx::platform::gfx
{

class Surface;

// A texture of one level. MANAGED textures survive a Reset and can be locked; DEFAULT textures (render
// targets) cannot be locked and make Reset fail while they live.
class Texture final : public DeviceChild
{
public:
    // The whole level only (rect must be null). Without LockDiscard the copy holds the current texels.
    HResult LockRect(uint32_t level, LockedRect* locked, const void* rect, uint32_t flags);
    // Uploads the locked copy unless the lock was LockReadOnly.
    HResult UnlockRect(uint32_t level);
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
    std::vector<uint8_t> m_Staging;
    bool m_Locked = false;
    uint32_t m_LockFlags = 0;
};

} // namespace vx::platform::gfx
