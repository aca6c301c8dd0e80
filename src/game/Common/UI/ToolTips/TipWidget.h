#pragma once

#include "Common/UI/FindDescendantAs.h"
#include "Common/UI/LayoutWidget.h"

#include "qe/actions/Action.h"
#include "vx/core/Vector2.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qe
{
class CSceneObject;
}

namespace game
{

class IViewConvert;

// The base of the game's tooltips: a panel from a GUI template that fades in some time after the pointer
// entered its target (a widget or a scene area), opens away from the screen's right and top edges with its
// background mirrored, and hides when the pointer leaves, a button is released over the target or the
// panel is clicked.
class CTipWidget : public CLayoutWidget
{
public:
    explicit CTipWidget(const vx::IdString& templateId);
    ~CTipWidget() override;

    // The layout widget's attributes, then "tip_point", "reverse_offset", "insets" ("%f %f"), "delta" and
    // "delay" (ms).
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // A shown tip takes the clicks on it; a release hides it.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnTap(const Point& point, bool listener) override;

    // Places the panel's tip point on (x, y) of the parent and, when hidden and idle, arms the delayed show;
    // a point more than "delta" from the last one hides the tip first.
    virtual void ShowAt(float x, float y);
    // Cancels a pending show and hides the tip (at once when shown or forced).
    virtual void HideTip(bool force);
    // Covers the area with the wrapper again, through the converter when given.
    virtual void PlaceAt(const IViewConvert* converter, qe::CSceneObject* area);

    // The tip joins the parent; a watcher on the target shows and hides it. With an area only the area's own
    // points count as inside.
    CTipWidget& Attach(const IViewConvert* converter, vx::gui::CWidget* target, qe::CSceneObject* area,
                       vx::gui::CBaseWidget* parent);
    // A wrapper widget over the area stands for it as the target.
    CTipWidget& AttachToArea(const IViewConvert* converter, qe::CSceneObject* area,
                             vx::gui::CBaseWidget* parent);

    vx::gui::CWidget* m_Wrapper = nullptr; // the parent's child
    vx::core::CVector2 m_TipPoint;         // panel pixels from its top-left
    vx::core::CVector2 m_ReverseOffset;    // "text_container" on each flipped axis
    vx::core::CVector2 m_Insets;
    qe::actions::ActionPtr m_PendingShow;
    int32_t m_Delta = 0; // pixels
    vx::core::CVector2 m_LastPoint;
    int32_t m_Delay = 1000; // ms
    std::function<vx::core::CVector2()> m_TipPointSource;

protected:
    // The descendant of that id as a T; null, after an assertion, when missing or of another kind.
    template <typename T> T* FindPart(const vx::IdString& name) const;
    // The text of the label of that id, when there is one.
    void SetLabelText(const vx::IdString& name, const std::u16string& text) const;
    // The image widget of that id shows the image, fitted to it.
    void SetPartImage(const vx::IdString& name, const vx::IdString& imageId) const;
    void SetPartHidden(const vx::IdString& name, bool hidden) const;

private:
    // The watcher's enter: the target's anchor point in the parent's coordinates.
    void OnEntered(const vx::gui::CWidget& target, const vx::gui::CBaseWidget& parent);
    // The delayed show is due.
    static void OnShowDue(void* data, const qe::actions::ActionPtr& action);
    void CancelPendingShow();
    // Mirrors the background and moves the text away from the screen's edges at the panel's screen point;
    // answers the panel point that lands on the target.
    vx::core::CVector2 Flip(const vx::core::CVector2& screenPoint);
    void CoverArea(const IViewConvert* converter, qe::CSceneObject& area);
};

template <typename T> T* CTipWidget::FindPart(const vx::IdString& name) const
{
    return FindDescendantAs<T>(*this, name);
}

} // namespace game
