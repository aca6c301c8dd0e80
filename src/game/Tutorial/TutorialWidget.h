#pragma once

#include "Common/UI/LayoutWidget.h"
#include "Tutorial/Tutorial.h"
#include "Tutorial/TutorialStep.h"

#include "vx/core/SettingsKey.h"
#include "vx/core/Vector2.h"

#include <string_view>

namespace vx::gui
{
class CClipWidget;
}

namespace game
{

class IViewConvert;

// The tutorial overlay of a game window (kind "tutorial_widget", template "tutorial"). Each frame it shows
// the current profile's step that is active for its window: a hint window and an arrow pointing at the
// step's target, the step's texts and picture, optionally a darkening layer and a grip on every click. It
// hides when the step is done or no longer applies. The tutorial is looked up through the current profile
// at each use, so a profile switched or deleted leaves nothing behind.
class CTutorialWidget : public CLayoutWidget
{
public:
    CTutorialWidget();
    ~CTutorialWidget() override;

    // The overlay of a window of that size: the window's size, above every other child.
    static vx::misc::CPtr<vx::gui::CWidget> MakeOverlay(const vx::core::CVector2& windowSize);
    // The window's own overlay among its children; null when it has none.
    static CTutorialWidget* OverlayOf(const vx::gui::CBaseWidget& window);

    // The layout's attributes, "arrow_distance", "window_distance", "default_angle" and the children; hidden
    // and without a step afterwards.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // Refreshes the overlay with its window's id.
    void OnUpdate() override;
    // Hides a step that is done or whose conditions fell back; else shows the window's active step.
    void Refresh(vx::core::CSettingsKey windowId);
    // Shows the step unless the tutorial is over or another step is still shown.
    void ShowStep(const CTutorial::StepPtr& step);
    // Places the arrow and the hint window and fills in the texts and the picture.
    void ArrangeStep();
    // Scene points of non-"gui" steps become window points through it; null takes them as they are.
    void SetViewConvert(const IViewConvert* convert) { m_ViewConvert = convert; }

    // "pressed" by "skip_tutorial" ends the tutorial; by any other button it completes the step shown.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnDoubleClick(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener) override;
    bool OnTap(const Point& point, bool listener) override;

    // A step with "catch_click" is shown and its conditions hold: every pointer input is the overlay's.
    bool CatchesClicks() const;
    // The overlay is up with a step that has "catch_click", whatever its conditions: the level stands still.
    bool ShowsCatchingStep() const { return IsShown() && m_Step && m_Step->CatchesClick(); }
    const CTutorial::StepPtr& GetStep() const { return m_Step; }

    float m_ArrowDistance = 40.0f;
    float m_WindowDistance = 150.0f;
    float m_DefaultAngle = 0.0f; // degrees

private:
    bool IsShown() const { return !(m_Flags & FlagHidden); }
    // A step is shown and its conditions hold.
    bool ClickRuleHolds() const;
    // The shown step is complete or a condition fell back.
    bool StepEnded() const;
    void OnHidden();
    void FillTexts();

    CLayoutWidget* m_Arrow = nullptr;  // "tutorial_arrow_container"
    CLayoutWidget* m_Window = nullptr; // "tutorial_window"
    vx::gui::CClipWidget* m_ArrowClip = nullptr;
    float m_ArrowClipAngle = 0.0f; // radians, as last applied
    CTutorial::StepPtr m_Step;
    const IViewConvert* m_ViewConvert = nullptr;
};

} // namespace game
