#pragma once

#include "vx/core/Point.h"
#include "vx/core/Vector2.h"

#include <array>

namespace vx::gui
{

// Whether a point lies strictly inside a quad given as CBaseWidget::GetCorners gives it (top-left,
// top-right, bottom-right, bottom-left, in the parent's coordinates). The point must lie on the same side
// of every edge as of the bottom edge, by a cross product of at least 0.001: a point on an edge, or on the
// line through the bottom edge, is outside.
bool IsPointInsideQuad(const core::CPoint& point, const std::array<core::CVector2, 4>& quad);

} // namespace vx::gui
