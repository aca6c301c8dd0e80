#pragma once

#include "vx/graphics/Quad.h"
#include "vx/core/Vector2.h"

#include <array>
#include <cstdint>

namespace vx::anim
{

// Four corner offsets from an object's position, in ring order (top-left, top-right, bottom-right,
// bottom-left of an upright object).
using CCorners = std::array<core::CVector2, 4>;

// A clip object's geometry: position, corner offsets and angle (radians).
struct CQuad
{
    core::CVector2 position;
    CCorners corners{};
    float angle = 0.0f;
};

// v turned by angle radians (clockwise with y pointing down the screen).
core::CVector2 Rotate(const core::CVector2& v, float angle);

// The world corners: each offset turned by the angle, plus the position.
graphics::CQuad GetQuadCorners(const CQuad& quad);

// True strictly inside the quad's world corners; points on an edge are outside.
bool PointInQuad(const CQuad& quad, const core::CVector2& point);

// Quad parameters name a point of a quad: u runs from 0 on the left edge (c0-c3) to 1 on the right edge
// (c1-c2), v from 0 on the top edge (c0-c1) to 1 on the bottom edge (c3-c2).

// The world point of (u, v): the bilinear blend of the world corners.
core::CVector2 QuadParamsToPoint(const CQuad& quad, const core::CVector2& uv);
// The (u, v) of a world point; outside the quad they leave 0..1.
core::CVector2 QuadPointToParams(const CQuad& quad, const core::CVector2& point);

// Which side of a quad stays in place when ResizeQuad changes its size (the text object's flag bits):
// the first set bit of each axis applies; with none that axis keeps its corners.
namespace QuadAnchor
{
inline constexpr uint32_t Left = 0x40;
inline constexpr uint32_t CentreX = 0x80;
inline constexpr uint32_t Right = 0x100;
inline constexpr uint32_t Top = 0x200;
inline constexpr uint32_t CentreY = 0x400;
inline constexpr uint32_t Bottom = 0x800;
} // namespace QuadAnchor

// Scales the width and height of the corner box (taken as the axis-aligned rectangle c0-c2) by the
// factors, holding the anchored sides; the pivot keeps its (u, v) in the box and the box its place.
void ResizeQuad(CQuad& quad, uint32_t anchors, float factorX, float factorY);

} // namespace vx::anim
