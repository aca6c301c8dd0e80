#pragma once

#include "platform/gfx/Device.h"

#include <array>
#include <cstdint>

namespace vx::platform::gfx::test
{

// The 32-byte vertex of format 0x1C4.
struct Vertex
{
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};

// Two triangles covering the pixels [left, right) x [top, bottom), texels mapped 1:1 with D3D's
// half-pixel shift.
inline std::array<Vertex, 6> Quad(float left, float top, float right, float bottom,
                                  uint32_t color = 0xFFFFFFFF)
{
    const float l = left - 0.5f, t = top - 0.5f, r = right - 0.5f, b = bottom - 0.5f;
    return {{{l, t, 0, 1, color, 0, 0, 0},
             {r, t, 0, 1, color, 0, 1, 0},
             {l, b, 0, 1, color, 0, 0, 1},
             {r, t, 0, 1, color, 0, 1, 0},
             {r, b, 0, 1, color, 0, 1, 1},
             {l, b, 0, 1, color, 0, 0, 1}}};
}

inline HResult DrawQuad(Device& device, const std::array<Vertex, 6>& quad)
{
    return device.DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad.data(), sizeof(Vertex));
}

} // namespace vx::platform::gfx::test
