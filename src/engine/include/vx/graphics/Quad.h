#pragma once

#include "vx/core/Vector2.h"

#include <array>

namespace vx::graphics
{

// Four corners: top-left, top-right, bottom-right, bottom-left.
using CQuad = std::array<core::CVector2, 4>;

} // namespace vx::graphics
