#include "Misc/GameMath.h"

#include "vx/misc/Assert.h"
#include "vx/misc/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game
{

int RandomRange(int from, int to)
{
    VX_ASSERT(from <= to);
    if (from >= to)
        return from;
    // In 64 bits: the width of a range from INT_MIN to INT_MAX does not fit an int.
    const int64_t width = static_cast<int64_t>(to) - from;
    return static_cast<int>(from + vx::misc::Rand() % width);
}

int ClampToInt(int64_t value)
{
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

SDirection DirectionTo(const vx::core::CVector2& from, const vx::core::CVector2& to)
{
    SDirection direction;
    direction.m_Delta = {to.X - from.X, to.Y - from.Y};
    direction.m_Length =
        std::sqrt(direction.m_Delta.X * direction.m_Delta.X + direction.m_Delta.Y * direction.m_Delta.Y);
    return direction;
}

} // namespace game
