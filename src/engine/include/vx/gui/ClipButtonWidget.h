#pragma once

#include "vx/gui/ClipWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/gui/Widget.h"

#include <array>
#include <cstdint>

namespace vx::gui
{

class CLabelWidget;

// A push button whose four looks are animation clips: each state shows one clip widget child, and
// entering a state restarts its clip unless the state shares the widget it leaves. It presses, sounds and
// raises its events as every push button does, and may carry a label.
class CClipButtonWidget : public CWidget
{
public:
    using enum CPushBehaviour::State;

    static const IdString LabelId;

    // Hears moves and releases anywhere.
    explicit CClipButtonWidget(const IdString& id = IdString());
    // The sounds and use alpha; no state, clips or label until OnCloned finds the copied ones.
    CClipButtonWidget(const CClipButtonWidget& other);

    // Hides the clip of the state it leaves and shows the new one, restarted when it is another widget.
    // Nothing is shown while detached, or for a state without a clip.
    void SetState(uint32_t state);
    uint32_t GetState() const { return m_State; }
    const misc::CPtr<CClipWidget>& GetStateWidget(uint32_t state) const { return m_StateWidgets[state]; }
    const misc::CPtr<CLabelWidget>& GetLabel() const { return m_Label; }

    // The label's content size, grown to the normal clip widget's size.
    core::CVector2 GetContentSize() const override;
    void OnDisabledChanged(bool disabled) override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    // Only the left button presses, and only in the hit-tested delivery.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // The press fires in the listener delivery of a release inside, when the button has not moved.
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnTap(const Point& point, bool listener) override;
    // The base's, then the "clip_button_template" named by "template": sounds, use alpha, the label and
    // the state clips; states of one clip id share one widget.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    // The rectangle; with use alpha the current clip's pixels decide inside it.
    bool HitTest(const Point& point) const override;
    CWidget* Clone() const override { return new CClipButtonWidget(*this); }
    // Each state takes the copy of its source's clip widget, so states that shared one still do.
    void OnCloned(const CBaseWidget& source) override;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    bool m_UseAlpha = false;

private:
    bool IsInactive() const { return (m_Flags & (FlagHidden | FlagDisabled)) != 0; }
    // The state a loaded or copied button rests in, shown even when it was already the current one.
    void ShowRestingState();
    // The previous load's parts leave the children at once.
    void TakeParts();
    void LoadStateClips(const core::CSettingsGroup& style);

    uint32_t m_State = StateCount; // StateCount: no state shown yet
    std::array<misc::CPtr<CClipWidget>, StateCount> m_StateWidgets;
    misc::CPtr<CLabelWidget> m_Label;
    CPushBehaviour m_Push;
    core::CVector2 m_LastPosition; // virtual-screen position at the previous move
};

} // namespace vx::gui
