/*
 * Builds the matrices that turn or scale about a chosen point.
 */
#include "Common/UI/Rotation.h"

#include <cmath>

namespace game
{

vx::core::CMatrix3 RotationAbout(float angle, float px, float py)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The last row keeps the point in place: a quarter turn takes (10, 0) to (0, 10), and the row
    // then adds (10, -10).
    return {c, s, 0, -s, c, 0, px * (1.0f - c) + py * s, py * (1.0f - c) - px * s, 1};
}

float DegreesToRadians(float degrees)
{
    return degrees * 3.141593f * 0.0055555557f;
}

vx::core::CMatrix3 ScaleTurnAbout(float px, float py, float sx, float sy, float angle, bool backToPoint)
{
    // With row vectors the leftmost factor acts first, so the point reaches the origin before
    // scaling.
    vx::core::CMatrix3 m = vx::core::CMatrix3::Translation(-px, -py) * vx::core::CMatrix3::Scaling(sx, sy) *
                           RotationAbout(angle, 0.0f, 0.0f);
    if (backToPoint)
        m *= vx::core::CMatrix3::Translation(px, py);
    return m;
}

} // namespace game
