#pragma once

#include "Common/UI/LayoutWidget.h"

#include <functional>

namespace game
{

class CAward;
class CWindow;

// The pop-up that announces a completed award; it calls its closed callback once it has closed.
class CAwardMessage : public CLayoutWidget
{
public:
    // Called with the pop-up itself.
    using ClosedCallback = std::function<void(CAwardMessage&)>;

    static vx::misc::CPtr<CAwardMessage> Create(CAward* award, ClosedCallback onClosed);
    // The award's pop-up in the window, unless the window shows one already; the window forgets it once it
    // has closed.
    static void ShowIn(CWindow& window, CAward* award);

    void Appear(bool instant) { Show(instant); }
    // Hides the pop-up at once and tells its owner.
    void Close();

    CAward* m_Award = nullptr; // not owned

private:
    ClosedCallback m_OnClosed;
};

} // namespace game
