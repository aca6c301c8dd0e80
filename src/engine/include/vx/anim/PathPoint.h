#pragma once

#include "vx/core/Vector2.h"

namespace vx::anim
{

// One point of a path, in the (u, v) quad parameters of the path's quad.
struct CPathPoint
{
    core::CVector2 p1;     // the control point leaving toward the next point
    core::CVector2 p2;     // the control point arriving from the previous point
    core::CVector2 anchor; // the point the curve passes through
};

} // namespace vx::anim
