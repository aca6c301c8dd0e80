#pragma once

#include "vx/core/Vector2.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <optional>

namespace vx::anim
{
class CClip;
class CClipObject;
} // namespace vx::anim

namespace game
{

// Every image object of the clip named objectId shows the image asset instead; true when one did.
bool ReplaceClipImage(vx::anim::CClip& clip, const vx::IdString& objectId, const vx::IdString& imageId);

// Width and height of the upright box around the turned corners of the clip's image object named objectId
// (the last one of that name); (0, 0) when there is none.
vx::core::CVector2 GetClipImageBounds(const vx::anim::CClip& clip, const vx::IdString& objectId);

// The clip's path of that name becomes one straight stretch from one point to the other, each point with both
// control points on itself. A clip without the path is left alone (after the assertion).
void SetClipPathEnds(vx::anim::CClip& clip, const vx::core::CVector2& from, const vx::core::CVector2& to,
                     const vx::IdString& pathName);

// The time of the first of the object's key points "time0", "time1", ... (the marks a clip's sections start
// at, read in that order until one is missing) that is not before `from`; none past the last mark.
std::optional<int32_t> FindNextTimeMark(const vx::anim::CClipObject& timing, int32_t from);

} // namespace game
