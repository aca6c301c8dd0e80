#pragma once

#include "qe/actions/Action.h"
#include "qe/actions/ActionTarget.h"

namespace qe::actions
{

// Fades a target from one alpha to another. With a period the value restarts from "from" at every period
// boundary, running away from "to" in even periods and towards it in odd ones, until the duration ends.
class CAlphaAction : public CAction
{
public:
    CAlphaAction(float from, float to, CSceneObject& object, uint32_t duration, uint32_t period);
    CAlphaAction(float from, float to, vx::gui::CBaseWidget& widget, uint32_t duration);

    // Applies "from".
    void Start(int32_t time) override;
    void Update() override;
    // Applies "to".
    void ApplyFinalState() override;
    bool IsTargetGone() const override { return m_Target.IsGone(); }

    // The alpha at the elapsed ms.
    float ValueAt(int32_t elapsed) const;

private:
    CActionTarget m_Target;
    float m_From;
    float m_To;
    uint32_t m_Period;
};

} // namespace qe::actions
