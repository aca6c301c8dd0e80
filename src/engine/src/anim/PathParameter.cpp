/*
 * Blends two path parameters after wrapping each into one turn, going the shorter way round on a
 * closed path.
 */
#include "vx/anim/PathParameter.h"

#include <cmath>

namespace vx::anim
{
namespace
{
constexpr float s_WrapLimit = 1.001f;
}

float WrapPathParameter(float k)
{
    float m = std::fabs(k);
    if (m > s_WrapLimit)
        m -= std::floor(m);
    return k < 0.0f ? 1.0f - m : m;
}

float InterpolatePathParameter(float kp, float kq, float f, bool closed)
{
    kp = WrapPathParameter(kp);
    kq = WrapPathParameter(kq);
    if (!closed)
        return kp + (kq - kp) * f;
    // From 0.9 to 0.1, forward is 0.2 and backward 0.8, so halfway gives 1.0.
    const float forward = kp <= kq && kq <= s_WrapLimit ? kq - kp : 1.0f - kp + kq;
    const float backward = 0.0f <= kq && kq <= kp ? kp - kq : 1.0f - kq + kp;
    return WrapPathParameter(backward > forward ? kp + forward * f : kp - backward * f);
}

} // namespace vx::anim
