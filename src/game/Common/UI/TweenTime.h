#pragma once

#include <cmath>
#include <limits>

namespace game
{

// A tween's elapsed time has reached a limit, to within single precision.
inline bool TweenReached(float elapsed, float limit)
{
    return std::fabs(elapsed - limit) <= std::numeric_limits<float>::epsilon();
}

} // namespace game
