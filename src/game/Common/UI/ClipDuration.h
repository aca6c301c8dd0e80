#pragma once

#include <cstdint>

namespace vx::anim
{
class CClip;
}

namespace game
{

// How long the clip plays, ms: the latest last keypoint of its objects that play once; 0 when none does.
// Windows wait this long for a clip widget's clip to have played.
int32_t GetClipDuration(const vx::anim::CClip& clip);

} // namespace game
