/*
 * Scales a button along both axes in two linear halves. The constructor turns pixel changes into
 * target scales, Step picks the half from the elapsed time, and Advance moves both axes by the
 * same fraction.
 */
#include "Common/UI/NormalTween.h"

#include "Common/UI/TweenTime.h"

#include <algorithm>

namespace game
{
namespace
{

// The scale that changes the extent by delta pixels; 1 for an extent of zero.
float ScaleBy(float delta, float extent)
{
    // Growing an extent of 50 by 5 pixels gives 1.1, shrinking it by 5 gives 0.9.
    return extent != 0.0f ? 1.0f + delta / extent : 1.0f;
}

} // namespace

CNormalTween::CNormalTween(const CNormalEffectConfig& config, const vx::core::CVector2& size, bool withDelay)
    : m_Duration(config.m_Time), m_Elapsed(withDelay ? config.m_Delay : 0.0f)
{
    m_Y.m_To = ScaleBy(config.m_Vertical, size.Y);
    m_X.m_To = ScaleBy(-config.m_Horizontal, size.X);
}

void CNormalTween::Step(float dt)
{
    const float half = m_Duration / 2.0f;
    if (m_Elapsed < half)
    {
        Advance(dt, 0.0f, half);
        if (TweenReached(m_Elapsed, half))
        {
            // The way back starts from the scale each axis has now, so the second half begins
            // without a jump.
            for (SAxis* axis : {&m_Y, &m_X})
                *axis = {axis->m_Current, 1.0f, axis->m_Current};
        }
    }
    else if (m_Elapsed < m_Duration)
        Advance(dt, half, m_Duration);
}

void CNormalTween::Advance(float dt, float start, float end)
{
    m_Elapsed = std::min(m_Elapsed + dt, end);
    const float fraction = (m_Elapsed - start) / (end - start);
    m_Y.Follow(fraction);
    m_X.Follow(fraction);
}

bool CNormalTween::IsFinished() const
{
    return TweenReached(m_Elapsed, m_Duration);
}

} // namespace game
