#pragma once

#include "vx/core/Vector2.h"

#include <cstdint>
#include <optional>

namespace vx::gui
{

// A three-by-three image stretched over a size keeps its two outer thirds whole and tiles its middle in
// steps. The size whose middle is rounded up to whole steps on each axis with a non-zero step, computed in
// 64 bits and held to the int32 range; none when the size already fits. Apply it once: a size held at the
// range's edge is no whole number of steps, so rounding it again never settles.
std::optional<core::CVector2> SnapToTileSteps(const core::CVector2& size, int32_t imageWidth,
                                              int32_t imageHeight, int32_t stepX, int32_t stepY);

} // namespace vx::gui
