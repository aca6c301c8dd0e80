#pragma once

#include "vx/core/Matrix3.h"

namespace game
{

// The turn by angle radians about the point (px, py), for row vectors.
vx::core::CMatrix3 RotationAbout(float angle, float px, float py);

} // namespace game
