#pragma once

// What the OpenGL backend keeps for each resource. Internal to the backend.

#include "platform/gfx/DeviceChild.h"

#include <cstdint>

namespace vx::platform::gfx
{

class GlDevice;

struct GlTexture final : BackendObject
{
    GlTexture(GlDevice& owner, uint32_t texture) : device(owner), name(texture) {}
    ~GlTexture() override;

    GlDevice& device;
    uint32_t name = 0;
    uint32_t framebuffer = 0; // made when the texture first becomes a render target
};

struct GlShader final : BackendObject
{
    GlShader(GlDevice& owner, uint32_t shader, uint32_t shaderId) : device(owner), name(shader), id(shaderId)
    {
    }
    ~GlShader() override;

    GlDevice& device;
    uint32_t name = 0;
    uint32_t id = 0;
};

struct GlQuery final : BackendObject
{
    explicit GlQuery(GlDevice& owner) : device(owner) {}
    ~GlQuery() override;

    GlDevice& device;
    void* sync = nullptr;
};

} // namespace vx::platform::gfx
