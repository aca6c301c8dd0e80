#pragma once

#include "vx/graphics/Vector2.h"

#include <array>

namespace vx::graphics
{

// Four corners: top-left, top-right, bottom-right, bottom-left.
using CQuad = std::array<CVector2, 4>;

} // namespace vx::graphics
