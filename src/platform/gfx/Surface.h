#pragma once

#include "platform/gfx/DeviceChild.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Types.h"

namespace vx::platform::gfx
{

class Texture;

// Level 0 of a texture, or the device's back buffer (no container). Holds its texture.
class Surface final : public DeviceChild
{
public:
    HResult GetDesc(SurfaceDesc* desc) const;
    Texture* GetContainer() const { return m_Container.Get(); }
    bool IsBackBuffer() const { return !m_Container; }

private:
    friend class Device;
    friend class Texture;
    Surface(Device& device, Texture* container);

    Ref<Texture> m_Container;
};

} // namespace vx::platform::gfx
