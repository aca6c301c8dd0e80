#pragma once

#include "vx/anim/Quad.h"

namespace vx::anim
{

// How an absolute-mode clip folds its placement into the values its objects evaluate: scale about the
// design origin, then turn by the angle and move by the offset.
struct CClipTransform
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float angle = 0.0f;
    bool identity = true;

    core::CVector2 TransformPoint(const core::CVector2& point) const;
    // Each offset turned by the object's angle into the clip's axes, scaled there and turned back.
    CCorners TransformCorners(const CCorners& corners, float objectAngle) const;
};

} // namespace vx::anim
