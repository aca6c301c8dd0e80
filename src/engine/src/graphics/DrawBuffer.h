#pragma once

#include "vx/graphics/RenderContext.h"
#include "vx/graphics/Vertex.h"

#include <cstddef>
#include <cstdint>

namespace vx::graphics
{

// Room for the clipped vertices of `Triangles` input triangles, left unwritten: a draw writes only the
// vertices it builds, and the clip only what it produces.
template <uint32_t Triangles> class CDrawBuffer
{
public:
    static constexpr uint32_t Capacity = Triangles * CRenderContext::MaxClippedVerticesPerTriangle;

    CVertex* Data() { return reinterpret_cast<CVertex*>(m_Storage); }

private:
    alignas(CVertex) std::byte m_Storage[Capacity * sizeof(CVertex)];
};

} // namespace vx::graphics
