#include "Common/UI/Rotation.h"

#include <cmath>

namespace game
{

vx::core::CMatrix3 RotationAbout(float angle, float px, float py)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c, s, 0, -s, c, 0, px * (1.0f - c) + py * s, py * (1.0f - c) - px * s, 1};
}

} // namespace game
