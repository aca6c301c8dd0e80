#pragma once

#include "qe/actions/Action.h"
#include "qe/actions/ActionTarget.h"

namespace qe::actions
{

// Moves a target to a point over a duration, optionally on a parabola of vertical acceleration (per ms²), or
// at a speed (per ms).
class CMoveAction : public CAction
{
public:
    CMoveAction(CSceneObject& object, const vx::core::CVector2& from, const vx::core::CVector2& to,
                uint32_t duration, float acceleration);
    CMoveAction(CSceneObject& object, const vx::core::CVector2& to, uint32_t duration, float acceleration);
    CMoveAction(CSceneObject& object, const vx::core::CVector2& from, const vx::core::CVector2& to,
                float speed);
    CMoveAction(CSceneObject& object, const vx::core::CVector2& to, float speed);
    CMoveAction(vx::gui::CBaseWidget& widget, const vx::core::CVector2& to, uint32_t duration);

    // Goes on from the current point at the speed: no acceleration, a new duration (never ending at speed 0)
    // and start time.
    void SetSpeed(float speed);

    // Moves the target to the start point.
    void Start(int32_t time) override;
    void Update() override;
    // Moves the target to the end point exactly.
    void ApplyFinalState() override;
    bool IsTargetGone() const override { return m_Target.IsGone(); }

    const vx::core::CVector2& GetVelocity() const { return m_Velocity; }
    const vx::core::CVector2& GetCurrent() const { return m_Current; }

private:
    CMoveAction(const CActionTarget& target, const vx::core::CVector2& from, const vx::core::CVector2& to,
                uint32_t duration, float acceleration);
    CMoveAction(const CActionTarget& target, const vx::core::CVector2& from, const vx::core::CVector2& to,
                float speed);

    CActionTarget m_Target;
    vx::core::CVector2 m_Start;
    vx::core::CVector2 m_End;
    vx::core::CVector2 m_Current;
    vx::core::CVector2 m_Velocity;
    vx::core::CVector2 m_Acceleration; // x is always 0
};

} // namespace qe::actions
