/*
 * Moves a value between two scales by elapsed seconds; once finished, it keeps its last value.
 */
#include "Common/UI/BounceTween.h"

#include "Common/UI/Easing.h"
#include "Common/UI/TweenTime.h"

#include <algorithm>

namespace game
{

CBounceTween::CBounceTween(const CScaleEffectConfig& config)
    : m_From(config.m_ScaleLow), m_To(config.m_ScaleHigh), m_Duration(config.m_Time), m_Value(config.m_ScaleLow)
{
}

void CBounceTween::Step(float dt)
{
    if (m_Elapsed < m_Duration)
        Advance(dt, 0.0f, m_Duration);
}

bool CBounceTween::IsFinished() const
{
    return TweenReached(m_Elapsed, m_Duration);
}

// A frame longer than the rest is cut at end, so the fraction stops at 1; start must differ from
// end.
void CBounceTween::Advance(float dt, float start, float end)
{
    m_Elapsed = std::min(m_Elapsed + dt, end);
    m_Value = m_From + (m_To - m_From) * EaseBounceOut((m_Elapsed - start) / (end - start));
}

} // namespace game
