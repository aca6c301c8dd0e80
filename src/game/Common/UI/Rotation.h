#pragma once

#include "vx/core/Matrix3.h"

namespace game
{

// The turn by angle radians about the point (px, py), for row vectors.
vx::core::CMatrix3 RotationAbout(float angle, float px, float py);

// The widgets' degrees in radians, in single precision.
float DegreesToRadians(float degrees);

// The point (px, py) moved to the origin, scaled by (sx, sy), turned by angle radians, and moved back to
// (px, py) unless it is to stay on the origin.
vx::core::CMatrix3 ScaleTurnAbout(float px, float py, float sx, float sy, float angle, bool backToPoint);

} // namespace game
