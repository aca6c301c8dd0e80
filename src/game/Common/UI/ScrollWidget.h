#pragma once

#include "qe/actions/ActionList.h"
#include "vx/gui/Widget.h"

#include <cstdint>

namespace game
{

// A container with three scroll settings and a runner of timed actions, which pauses while it is disabled.
class CScrollWidget : public vx::gui::CWidget
{
public:
    CScrollWidget();

    // The engine's attributes, then "step_size", "threshold" and "step_count".
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    void OnUpdate() override { m_ActionRunner.Update(); }

    qe::actions::CActionList m_ActionRunner;
    float m_StepSize = 0.0f;
    float m_Threshold = 0.0f;
    int32_t m_StepCount = 0;
};

} // namespace game
