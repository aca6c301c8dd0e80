/*
 * Gives a clip's duration, turning a negative one into 0.
 */
#include "Common/UI/ClipDuration.h"

#include "vx/anim/Clip.h"

#include <algorithm>

namespace game
{

int32_t GetClipDuration(const vx::anim::CClip& clip)
{
    return std::max(0, clip.GetDuration());
}

} // namespace game
