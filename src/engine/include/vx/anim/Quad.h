#pragma once

#include "vx/graphics/Quad.h"
#include "vx/core/Vector2.h"

#include <array>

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

} // namespace vx::anim
