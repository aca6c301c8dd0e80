/*
 * Turns a scene object at constant speed from the angle it had when the action was built; each
 * update derives the angle from the elapsed time.
 */
#include "qe/actions/RotateAction.h"

#include "qe/actions/ActionTarget.h"
#include "qe/objects/SceneObject.h"

namespace qe::actions
{

namespace
{

constexpr float Pi = 3.1415927f;
constexpr float DegreeFactor = 0.0055555557f; // 1/180 as a float

} // namespace

// m_Speed is computed from both angles, so they must be declared before it in the class.
CRotateAction::CRotateAction(CSceneObject& object, int32_t degrees, uint32_t duration)
    : CAction(duration, &CActionTarget(object).GetGroup()), m_Object(object),
      m_TargetAngle(static_cast<float>(degrees) * Pi * DegreeFactor), m_StartAngle(object.GetAngle()),
      m_Speed(duration != 0 ? (m_TargetAngle - m_StartAngle) / static_cast<float>(duration) : 0.0f)
{
}

void CRotateAction::Turn(float radians) const
{
    if (CSceneObject* const object = m_Object.Get())
        object->SetAngle(radians);
}

void CRotateAction::Update()
{
    int32_t elapsed = 0;
    if (Step(elapsed) && elapsed != 0)
        Turn(m_StartAngle - m_Speed * static_cast<float>(elapsed));
}

void CRotateAction::ApplyFinalState()
{
    // The turn runs away from the target: it ends at 2 × start − target.
    if (m_Duration == 0)
        Turn(2.0f * m_StartAngle - m_TargetAngle);
    else
        Turn(m_StartAngle - m_Speed * static_cast<float>(m_Duration));
}

} // namespace qe::actions
