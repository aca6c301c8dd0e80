/*
 * Plays the bounce forward, then back, within one duration.
 */
#include "Common/UI/BounceBackTween.h"

#include "Common/UI/TweenTime.h"

#include <utility>

namespace game
{

void CBounceBackTween::Step(float dt)
{
    const float half = m_Duration / 2.0f;
    if (m_Elapsed < half)
    {
        Advance(dt, 0.0f, half);
        // The way back starts at the value reached, so the scale does not jump.
        if (TweenReached(m_Elapsed, half))
            m_To = std::exchange(m_From, m_Value);
    }
    else if (m_Elapsed < m_Duration)
        Advance(dt, half, m_Duration);
}

} // namespace game
