#pragma once

#include "Awards/Award.h"
#include "Common/UI/LayoutWidget.h"

#include "vx/misc/String.h"

#include <functional>

namespace game
{

class CWindow;

// The pop-up that announces a completed award, from the template "award_message" (labels "name" and "desc",
// image "image"), at the top of its window: it fades and slides in over 1000 ms, stays 3000 ms on the time
// group "game" and leaves the same way, then calls its closed callback. A click hides it and opens the
// awards window at its award. It keeps a copy of its award, which the waiting list may drop meanwhile.
class CAwardMessage : public CLayoutWidget
{
public:
    // Called with the pop-up itself once it has gone.
    using ClosedCallback = std::function<void(CAwardMessage&)>;

    static const vx::IdString TemplateId;
    static constexpr int32_t AppearTime = 1000; // ms on "qe_actions"
    static constexpr int32_t HoldTime = 3000;   // ms on "game"

    // Built from the template with the award's name, description and picture.
    static vx::misc::CPtr<CAwardMessage> Create(const CAward& award, ClosedCallback onClosed);
    // The award's pop-up appears in the window, unless the window shows one already; true when it made one.
    // The window forgets it once it has closed.
    static bool ShowIn(CWindow& window, const CAward& award);

    // Instant: visible at once, staying until hidden. Otherwise the appear effect, then the hold, then Hide.
    void Appear(bool instant);
    // Instant: the effects end and the closed callback runs at once. Otherwise, only while shown, the appear
    // effect reversed, then the callback.
    void Hide(bool instant);

    // Centred across the parent, 30 units below the top of the screen.
    void SetParent(vx::gui::CBaseWidget* parent) override;
    // The base handling, then the pop-up hides, the awards window opens at its award over the top window
    // and the waiting list is emptied.
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;

    const CAward& GetAward() const { return m_Award; }
    bool IsShown() const { return m_Shown; }

private:
    CAwardMessage(const CAward& award, ClosedCallback onClosed);

    vx::misc::CPtr<CBaseGUIEffect> MakeAppearEffect() const;
    void OnAppeared();
    static void OnHoldDone(void* data, const vx::misc::CPtr<qe::actions::CAction>& action);
    void Closed();

    CAward m_Award;
    bool m_Shown = false;
    ClosedCallback m_OnClosed;
};

} // namespace game
