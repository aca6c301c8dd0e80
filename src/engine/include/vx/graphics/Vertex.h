#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::graphics
{

// The batcher's primitive kinds, numbered as the device numbers them.
enum PrimitiveType : uint32_t
{
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    RenderTriangleFan = 6,
};

// The engine's one vertex format (0x1C4): a pre-transformed pixel position, a colour and one pair of
// texture coordinates.
struct CVertex
{
    float x = 0.0f; // pixels
    float y = 0.0f;
    float z = 0.0f;                 // always 0
    float rhw = 1.0f;               // always 1
    uint32_t diffuse = 0xFFFFFFFFu; // 0xAARRGGBB
    uint32_t specular = 0;          // always 0
    float u = 0.0f;
    float v = 0.0f;
};

static_assert(sizeof(CVertex) == 32);
static_assert(offsetof(CVertex, x) == 0 && offsetof(CVertex, rhw) == 12);
static_assert(offsetof(CVertex, diffuse) == 16 && offsetof(CVertex, specular) == 20);
static_assert(offsetof(CVertex, u) == 24 && offsetof(CVertex, v) == 28);

} // namespace vx::graphics
