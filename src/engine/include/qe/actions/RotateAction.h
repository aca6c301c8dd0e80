#pragma once

#include "qe/actions/Action.h"
#include "vx/misc/WatchPtr.h"

namespace qe
{
class CSceneObject;
}

namespace qe::actions
{

// Turns a scene object from its angle away from a target angle: it ends at 2 × start − target.
class CRotateAction : public CAction
{
public:
    CRotateAction(CSceneObject& object, int32_t degrees, uint32_t duration);

    void Update() override;
    void ApplyFinalState() override;
    bool IsTargetGone() const override { return m_Object.IsGone(); }

private:
    void Turn(float radians) const;

    vx::misc::CWatchPtr<CSceneObject> m_Object;
    float m_TargetAngle; // radians
    float m_StartAngle;  // radians
    float m_Speed;       // radians per ms; 0 for a duration of 0
};

} // namespace qe::actions
