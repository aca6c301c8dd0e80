#pragma once

#include "qe/actions/Action.h"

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

private:
    CSceneObject& m_Object;
    float m_TargetAngle; // radians
    float m_StartAngle;  // radians
    float m_Speed;       // radians per ms; 0 for a duration of 0
};

} // namespace qe::actions
