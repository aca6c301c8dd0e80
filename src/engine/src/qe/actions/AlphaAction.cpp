/*
 * Fades a target's alpha, either once in a straight line over the duration or, with a period, in
 * repeated ramps that begin at the start value; finishing sets the end value in both cases.
 */
#include "qe/actions/AlphaAction.h"

namespace qe::actions
{

// The base class is built before m_Target, so a temporary target supplies the time group.
CAlphaAction::CAlphaAction(float from, float to, CSceneObject& object, uint32_t duration, uint32_t period)
    : CAction(duration, &CActionTarget(object).GetGroup()), m_Target(object), m_From(from), m_To(to),
      m_Period(period)
{
}

CAlphaAction::CAlphaAction(float from, float to, vx::gui::CBaseWidget& widget, uint32_t duration)
    : CAction(duration, nullptr), m_Target(widget), m_From(from), m_To(to), m_Period(0)
{
}

float CAlphaAction::ValueAt(int32_t elapsed) const
{
    if (m_Duration == 0)
        return m_To;
    if (m_Period == 0)
        return m_From + (m_To - m_From) * static_cast<float>(elapsed) / static_cast<float>(m_Duration);
    // Even periods run away from "to", odd ones towards it; each starts again at "from".
    const uint32_t e = static_cast<uint32_t>(elapsed);
    const float sign = (e / m_Period) % 2 == 1 ? 1.0f : -1.0f;
    // From 0.5 to 1.0 with period 100: elapsed 50 gives 0.5 - 0.25 = 0.25, elapsed 150 gives 0.75.
    const float phase = static_cast<float>(e % m_Period) / static_cast<float>(m_Period);
    return m_From + (m_To - m_From) * phase * sign;
}

void CAlphaAction::Start(int32_t time)
{
    CAction::Start(time);
    m_Target.SetAlpha(m_From);
}

void CAlphaAction::Update()
{
    int32_t elapsed = 0;
    if (Step(elapsed))
        m_Target.SetAlpha(ValueAt(elapsed));
}

void CAlphaAction::ApplyFinalState()
{
    m_Target.SetAlpha(m_To);
}

} // namespace qe::actions
