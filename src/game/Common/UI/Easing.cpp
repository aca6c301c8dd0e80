/*
 * Computes tween curves as plain functions without state. The ease functions scale the curve by
 * the duration, subtract 1 and divide by the duration again, while the bounce needs t alone.
 * Nothing clamps t.
 */
#include "Common/UI/Easing.h"

namespace game
{
namespace
{

float Fifth(float x)
{
    return x * x * x * x * x;
}

} // namespace

float EaseOutQuad(float t, float duration)
{
    if (duration == 0.0f)
        return 1.0f;
    // For t = 0.5 and 100 ms this is (75 - 1) / 100 = 0.74; at t = 0 it is -0.01.
    return (-t * duration * (t - 2.0f) - 1.0f) / duration;
}

float EaseInQuad(float t, float duration)
{
    if (duration == 0.0f)
        return 1.0f;
    return (t * duration * t - 1.0f) / duration;
}

float EaseOutQuint(float t, float duration)
{
    if (duration == 0.0f)
        return 1.0f;
    return ((Fifth(t - 1.0f) + 1.0f) * duration - 1.0f) / duration;
}

float EaseInQuint(float t, float duration)
{
    if (duration == 0.0f)
        return 1.0f;
    return (t * duration * t * t * t * t - 1.0f) / duration;
}

float EaseInOutQuint(float t, float duration)
{
    if (duration == 0.0f)
        return 1.0f;
    // Both halves meet at 0.5 - 1/duration, where u is 1.
    const float u = 2.0f * t;
    if (u < 1.0f)
        return (duration * 0.5f * Fifth(u) - 1.0f) / duration;
    return ((Fifth(u - 2.0f) + 2.0f) * (duration * 0.5f) - 1.0f) / duration;
}

float EaseBounceOut(float t)
{
    constexpr float k = 7.5625f;
    if (t < 0.36363637f)
        return k * t * t;
    if (t < 0.72727275f)
    {
        // Each u is measured from the middle of its span, where the curve dips to 0.75, 0.9375 and
        // 0.984375.
        const float u = t - 0.54545456f;
        return k * u * u + 0.75f;
    }
    // The third bound is compared in double precision.
    if (static_cast<double>(t) < 0.9090909090909091)
    {
        const float u = t - 0.8181818f;
        return k * u * u + 0.9375f;
    }
    const float u = t - 0.95454544f;
    return k * u * u + 0.984375f;
}

} // namespace game
