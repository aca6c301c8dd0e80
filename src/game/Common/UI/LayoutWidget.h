#pragma once

#include "Common/UI/BaseGUIEffect.h"
#include "Core/DelegateEvent.h"

#include "qe/actions/ActionList.h"
#include "vx/core/Vector2.h"
#include "vx/gui/Widget.h"

#include <cstdint>

namespace game
{

// A container placed by anchors relative to its parent, faded in and out by GUI tweens, optionally one big
// clickable area ("pressed" and "tapped" climb to the window), with its own shown and hidden events and a
// runner of timed actions, which pauses while the widget is disabled.
class CLayoutWidget : public vx::gui::CWidget
{
public:
    CLayoutWidget();

    // The engine's attributes, then "parent_anchor", "widget_anchor" ("%f %f"), "fade_in", "fade_out" (ms),
    // "x", "y" (the offset), "show_widget_anchor", "clickable"; "disabled" and "hidden" are applied again,
    // an absent one clearing its flag.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    void SetSize(float width, float height) override;
    void SetParent(vx::gui::CBaseWidget* parent) override;
    void OnParentResized(float oldParentWidth, float oldParentHeight) override;
    void Render(vx::graphics::CRenderer& renderer) override;
    void OnUpdate() override;

    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnTap(const Point& point, bool listener) override;
    bool OnPinch(const Point& point, float scale, float velocity, int state, bool listener) override;
    bool OnDrag(const Point& point, float speed, int state, bool listener) override;

    // The distance from the parent's anchor point to the widget's, in pixels.
    virtual void SetOffset(float x, float y);
    virtual vx::core::CVector2 GetOffset() const { return m_Offset; }

    // Position := offset - widget anchor x own size + parent anchor x parent's size.
    void UpdateAnchoredPosition();
    // Fades in over "fade_in" (or switches at once) and then raises m_OnShown.
    void Show(bool instant);
    // Fades out over "fade_out" (or switches at once) and then raises m_OnHidden.
    void Hide(bool instant);
    // Ends every running effect without its callback. Without an effect the widget is shown or hidden (and
    // disabled) at once; with one it is disabled, and visible while it runs, and settles when it ends.
    void RunEffect(const vx::misc::CPtr<CBaseGUIEffect>& effect, bool hide);

    CDelegateEvent<CLayoutWidget*> m_OnShown;
    CDelegateEvent<CLayoutWidget*> m_OnHidden;
    vx::core::CVector2 m_ParentAnchor; // fractions of the parent's size
    vx::core::CVector2 m_WidgetAnchor; // fractions of the own size
    vx::core::CVector2 m_Offset;
    bool m_ShowWidgetAnchor = false;
    bool m_Clickable = false;
    float m_FadeAlphaFrom = 0.0f;
    float m_FadeAlphaTo = 1.0f;
    int32_t m_FadeInTime = 0; // ms
    int32_t m_FadeOutTime = 0;
    bool m_Pressed = false; // a press went down inside and the pointer has not left
    qe::actions::CActionList m_ActionRunner;

private:
    // The fade of Show and Hide; it settles the flags and raises the event when it ends.
    vx::misc::CPtr<CBaseGUIEffect> MakeFade(int32_t duration, Easing easing, bool hide);
    // Raises the event of the finished Show or Hide.
    void RaiseSettled(bool hide);
    void RenderAnchorMarker(vx::graphics::CRenderer& renderer) const;
};

} // namespace game
