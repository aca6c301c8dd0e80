#pragma once

#include "vx/core/Vector2.h"
#include "vx/gui/ViewController.h"
#include "vx/gui/Widget.h"

namespace vx::gui
{

// Shows a content area larger than itself, clipped to its rectangle, zoomed by pinches and panned by drags
// at once (no inertia, no wheel zoom). Its only child, the content widget "__vx_view_widget_box", holds the children the element
// declares and takes the controller's view matrix as its transform each frame the view changed. Pinches
// come only from owners that forward them.
class CViewWidget : public CWidget
{
public:
    static constexpr const char* ContentId = "__vx_view_widget_box";

    explicit CViewWidget(const IdString& id = IdString());
    // The controller (without its callback), no gesture under way; the content widget is found again by
    // OnCloned.
    CViewWidget(const CViewWidget& other);

    // State 2 zooms about the point by the scale's ratio to the previous pinch's.
    bool OnPinch(const Point& point, float scale, float velocity, int state, bool listener) override;
    // State 2 pans by the pointer's move, so that the content follows it.
    bool OnDrag(const Point& point, float speed, int state, bool listener) override;
    // A press inside the view may start a pan: taken once the content had it, so that a moveable window
    // under the view does not start moving itself with the pointer.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // Rebuilds the content widget from the element's children; the view settings of the template, then of
    // the element; then fits the view.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    void OnUpdate() override;
    CWidget* Clone() const override { return new CViewWidget(*this); }
    void OnCloned(const CBaseWidget& source) override;

    CViewController& GetController() { return m_Controller; }
    const CViewController& GetController() const { return m_Controller; }
    const misc::CPtr<CWidget>& GetContent() const { return m_Content; }

private:
    void ReadViewSettings(const core::CSettingsGroup& group);
    void AttachNewContent(const core::CSettingsGroup* group, const core::CSettingsGroup& templates);

    CViewController m_Controller;
    float m_LastPinchScale = 1.0f; // a pinch's first change zooms by its own scale
    core::CVector2 m_LastDragPoint;
    misc::CPtr<CWidget> m_Content;
};

} // namespace vx::gui
