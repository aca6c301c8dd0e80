#pragma once

#include "vx/core/InputReplay.h"
#include "vx/gui/BaseWidget.h"
#include "vx/misc/Ptr.h"

#include <cstdint>

namespace vx::core
{

// Holds the root widget and turns window messages into widget events.
class CInputManager
{
public:
    using WidgetPtr = vx::misc::CPtr<gui::CBaseWidget>;

    // The next root, taken over at the next update; null cancels a pending replacement.
    void SetRootWidget(const WidgetPtr& widget) { m_NextRoot = widget; }
    const WidgetPtr& GetRootWidget() const { return m_Root; }
    const WidgetPtr& GetNextRootWidget() const { return m_NextRoot; }

    // Switches to a pending root (closing the old window, opening the new one), drops a detached root
    // and updates the widget tree.
    void Update();
    // Releases the current and then the next root.
    void Reset();

    void OnWindowMessage(uint32_t message, uint32_t wParam, uint32_t lParam);
    // Forgets the buttons held; the caller gives the mouse capture back.
    void ResetCaptureCount() { m_CaptureCount = 0; }
    int32_t GetCaptureCount() const { return m_CaptureCount; }

    CInputReplay& GetReplay() { return m_Replay; }

private:
    WidgetPtr m_Root;
    WidgetPtr m_NextRoot;
    int32_t m_CaptureCount = 0;
    CInputReplay m_Replay;
};

} // namespace vx::core
