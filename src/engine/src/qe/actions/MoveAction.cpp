/*
 * Moves a target from a start to an end point, either in a given time with optional vertical
 * acceleration or at a constant speed. Both forms reduce to a velocity and a duration, from which
 * Update() computes the position afresh out of the elapsed time, so errors do not add up from
 * frame to frame. Finishing places the target exactly on the end point.
 */
#include "qe/actions/MoveAction.h"

#include "qe/objects/SceneObject.h"

#include <cmath>
#include <limits>

namespace qe::actions
{

CMoveAction::CMoveAction(const CActionTarget& target, const vx::core::CVector2& from,
                         const vx::core::CVector2& to, uint32_t duration, float acceleration)
    : CAction(duration, &target.GetGroup()), m_Target(target), m_Start(from), m_End(to),
      m_Current(from), m_Acceleration{0.0f, acceleration}
{
    // Chosen so that the point reaches the end exactly at the duration.
    if (duration != 0)
    {
        // Solves end = start + v * d + a * d² / 2 for v; only Y is accelerated. From Y 0 to 100 in
        // 10 with acceleration 2, v is (100 - 100) / 10 = 0, and the acceleration alone covers the
        // 100.
        const float d = static_cast<float>(duration);
        m_Velocity = {(to.X - from.X) / d, (to.Y - from.Y - acceleration * d * d / 2.0f) / d};
    }
}

CMoveAction::CMoveAction(const CActionTarget& target, const vx::core::CVector2& from,
                         const vx::core::CVector2& to, float speed)
    : CAction(0, &target.GetGroup()), m_Target(target), m_Start(from), m_End(to), m_Current(from)
{
    SetSpeed(speed);
}

CMoveAction::CMoveAction(CSceneObject& object, const vx::core::CVector2& from, const vx::core::CVector2& to,
                         uint32_t duration, float acceleration)
    : CMoveAction(CActionTarget(object), from, to, duration, acceleration)
{
}

CMoveAction::CMoveAction(CSceneObject& object, const vx::core::CVector2& to, uint32_t duration,
                         float acceleration)
    : CMoveAction(CActionTarget(object), object.GetPosition(), to, duration, acceleration)
{
}

CMoveAction::CMoveAction(CSceneObject& object, const vx::core::CVector2& from, const vx::core::CVector2& to,
                         float speed)
    : CMoveAction(CActionTarget(object), from, to, speed)
{
}

CMoveAction::CMoveAction(CSceneObject& object, const vx::core::CVector2& to, float speed)
    : CMoveAction(CActionTarget(object), object.GetPosition(), to, speed)
{
}

CMoveAction::CMoveAction(vx::gui::CBaseWidget& widget, const vx::core::CVector2& to, uint32_t duration)
    : CMoveAction(CActionTarget(widget), widget.GetPosition(), to, duration, 0.0f)
{
}

// Works from m_Current, so the speed can be changed on the way; any acceleration is dropped. With
// 30 by 40 left to go at speed 0.5, the distance is 50, the duration 100 and the velocity (0.3,
// 0.4).
void CMoveAction::SetSpeed(float speed)
{
    m_Acceleration = {};
    const float dx = m_End.X - m_Current.X;
    const float dy = m_End.Y - m_Current.Y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // No speed, a negative one, or one too slow to arrive within the int32 range of ms: the object stays.
    const float duration = speed > 0.0f ? distance / speed : INFINITY;
    // Tested before the velocity is computed, which divides by the distance.
    if (distance == 0.0f)
    {
        m_Velocity = {};
        m_Duration = 0;
    }
    else if (!(duration < static_cast<float>(std::numeric_limits<int32_t>::max())))
    {
        m_Velocity = {};
        m_Duration = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    }
    else
    {
        m_Velocity = {dx * speed / distance, dy * speed / distance};
        m_Duration = static_cast<uint32_t>(duration);
    }
    // The time and the start point are reset together; with only one of them renewed, the next
    // update would make the target jump.
    m_StartTime = Now();
    m_Start = m_Current;
}

void CMoveAction::Start(int32_t time)
{
    CAction::Start(time);
    m_Current = m_Start;
    m_Target.SetPosition(m_Current);
}

void CMoveAction::Update()
{
    int32_t elapsed = 0;
    if (!Step(elapsed) || elapsed == 0)
        return;
    const float e = static_cast<float>(elapsed);
    const float e2 = e * e;
    m_Current = {m_Velocity.X * e + m_Start.X + m_Acceleration.X * e2 / 2.0f,
                 m_Velocity.Y * e + m_Start.Y + m_Acceleration.Y * e2 / 2.0f};
    m_Target.SetPosition(m_Current);
}

void CMoveAction::ApplyFinalState()
{
    // The duration from SetSpeed() is cut to whole units and the velocity is rounded, so the last
    // step may stop short of the end.
    m_Current = m_End;
    m_Target.SetPosition(m_End);
}

} // namespace qe::actions
