#pragma once

#include "Common/UI/Easing.h"

#include "vx/core/Vector2.h"
#include "vx/gui/Effect.h"

#include <cstdint>
#include <functional>

namespace vx::core
{
class CTimeGroup;
}

namespace game
{

// A tween on the time group "qe_actions": its progress runs from 0 at the start time to 1 after the duration,
// through the easing when there is one, and its finished callback is called once when it completes. It
// changes the render state while its widget draws, never the widget itself. Creators set the fields directly
// before the effect is started on a widget.
class CBaseGUIEffect : public vx::gui::CEffect
{
public:
    // Looks up "qe_actions"; without it the effect completes at its first update (logged).
    CBaseGUIEffect();

    // Target := widget, progress := 0, start time := delay + the group's total.
    void Start(vx::gui::CBaseWidget& widget) override;
    void Update(vx::gui::CBaseWidget& widget) override;
    // While running, the transform and colour are pushed around the widget's drawing and Apply changes them.
    void BeforeRender(vx::gui::CBaseWidget& widget, vx::graphics::CRenderer& renderer) override;
    void AfterRender(vx::gui::CBaseWidget& widget, vx::graphics::CRenderer& renderer) override;

    virtual void Apply(vx::gui::CBaseWidget& /*widget*/, vx::graphics::CRenderer& /*renderer*/) {}
    virtual void AfterApply() {}
    // Swaps every from value with its to value: the tween runs backwards.
    virtual CBaseGUIEffect& Reverse();

    int32_t m_StartTime = 0; // ms of the group
    float m_Progress = 0.0f;
    float m_Duration = 350.0f; // ms
    std::function<void()> m_OnFinished;
    Easing m_Easing = nullptr; // null: linear
    vx::core::CVector2 m_MoveFrom, m_MoveTo; // pixels
    vx::core::CVector2 m_PivotFrom, m_PivotTo; // fractions of the widget's size
    float m_ScaleFrom = 1.0f, m_ScaleTo = 1.0f;
    float m_AlphaFrom = 1.0f, m_AlphaTo = 1.0f;
    int32_t m_Delay = 0; // ms, added to the start time
    vx::core::CTimeGroup* m_TimeGroup;
    vx::gui::CBaseWidget* m_Target = nullptr; // not a holder
};

} // namespace game
