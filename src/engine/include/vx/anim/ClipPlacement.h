#pragma once

#include "vx/anim/Clip.h"

namespace vx::anim
{

// What owners of absolute-mode clips apply to the evaluated objects so that the picture follows a move,
// a turn or a resize before the next evaluation. Positions go through SetPositionSnapped.
void MoveObjects(const CClipObjects& objects, const core::CVector2& offset);
// Corners scaled along the clip's axes (turned by angle), positions scaled about the pivot.
void ScaleObjects(const CClipObjects& objects, const core::CVector2& factor, float angle,
                  const core::CVector2& pivot);
void RotateObjects(const CClipObjects& objects, float delta, const core::CVector2& pivot);

} // namespace vx::anim
