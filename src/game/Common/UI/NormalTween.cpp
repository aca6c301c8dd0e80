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
        m_Elapsed = std::min(m_Elapsed + dt, half);
        m_Y.Follow(m_Elapsed / half);
        m_X.Follow(m_Elapsed / half);
        if (TweenReached(m_Elapsed, half))
        {
            for (SAxis* axis : {&m_Y, &m_X})
                *axis = {axis->m_Current, 1.0f, axis->m_Current};
        }
    }
    else if (m_Elapsed < m_Duration)
    {
        m_Elapsed = std::min(m_Elapsed + dt, m_Duration);
        m_Y.Follow((m_Elapsed - half) / half);
        m_X.Follow((m_Elapsed - half) / half);
    }
}

bool CNormalTween::IsFinished() const
{
    return TweenReached(m_Elapsed, m_Duration);
}

} // namespace game
