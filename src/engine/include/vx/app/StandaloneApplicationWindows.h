#pragma once

#include "vx/app/SystemIntegration.h"

#include "platform/shell/DisplayMode.h"
#include "platform/shell/KeyStateTracker.h"
#include "platform/shell/QueuedMessage.h"
#include "platform/shell/SdlCursors.h"
#include "platform/shell/SdlMessageTranslator.h"
#include "platform/shell/SdlWindow.h"
#include "platform/shell/SingleInstance.h"

#include <deque>
#include <string>

namespace vx::app
{

// The desktop shell on SDL2: one main window, a queue of Win32-shaped messages fed from SDL's events,
// and the window procedure that answers some of them itself and hands the rest to the application.
class CStandaloneApplicationWindows final : public CSystemIntegration
{
public:
    // Starts SDL's video subsystem and reads the desktop mode; Init reports whether that worked.
    CStandaloneApplicationWindows();
    ~CStandaloneApplicationWindows() override;

    bool Init() override;
    void Execute() override { Run(); }
    void RequestQuit() override { m_Quit = true; }
    void DestroyWindow() override;
    bool CheckSingleInstance() override;
    void ExecuteLoop() override { Run(); }
    void BreakLoop() override { m_Break = true; }
    bool CreateOrRestyleWindow(bool fullscreen, bool is32BitColor, int width, int height) override;
    bool GetDesktopSize(int& width, int& height) override;
    CWindowMessage& GetCurrentMessage() override;
    void DefaultProcessing() override;
    void GetClientRect(core::CRect& rect) override;
    void AdjustToWindowSize(core::CRect& rect) override;
    void GetWorkArea(core::CRect& rect) override;
    void ScreenToClient(core::CPoint& point) override;
    void ClientToScreen(core::CPoint& point) override;
    void SetCursorPos(const core::CPoint& screenPoint) override;
    void GetCursorPos(core::CPoint& screenPoint) override;
    void SetCursorDescription(const gui::CCursorDescription& description, bool show) override;
    gui::CCursorDescription GetCursorDescription() const override { return m_CursorDescription; }
    void ShowCursor(bool show) override;
    bool IsCursorShown() const override { return m_CursorShown; }
    bool IsKeyDown(uint32_t virtualKey) const override { return m_Keys.IsKeyDown(virtualKey); }
    void SetMouseCapture(bool capture) override;
    void ReleaseCursorClip() override { m_Window.ReleaseGrab(); }
    uint32_t GetLastMessageTime() const override { return m_LastMessageTime; }
    // SDL knows the physical DPI only, not the desktop's logical scale.
    float GetDpiScale() const override { return 1.0f; }
    void PostMessage(uint32_t message, uint32_t wParam, uint32_t lParam) override;
    bool HandedOverToRunningInstance() const override { return m_HandedOver; }

    // The message loop: one queued message, then one update and one render step per pass, until quit or
    // a break.
    void Run();
    // Handles one message; each call keeps its own record, so nested calls never see each other's values.
    int32_t WindowProc(uint32_t window, uint32_t message, uint32_t wParam, uint32_t lParam);
    uint32_t GetWindowId() const override { return m_Window.GetId(); }

    // Where a window frame of the size goes to be centred in the work area.
    static core::CPoint CenteredFramePosition(const core::CRect& workArea, int frameWidth, int frameHeight);

private:
    // Pulls every pending SDL event into the queue, then the notifications SDL does not make.
    void Pump();
    void PollDisplayChange(uint32_t now);
    void ReadDesktop();
    void BringForward();
    void DispatchDefault(CWindowMessage& record);

    bool m_VideoReady = false;
    std::string m_VideoError; // SDL's reason when the video subsystem did not start
    platform::CSdlWindow m_Window;
    platform::CSdlMessageTranslator m_Translator;
    std::deque<platform::CQueuedMessage> m_Queue;
    platform::CKeyStateTracker m_Keys;
    platform::CSingleInstance m_Instance;
    platform::CSdlCursors m_Cursors;
    gui::CCursorDescription m_CursorDescription;
    bool m_CursorShown = true;
    CWindowMessage* m_Current = nullptr; // the innermost message being handled
    CWindowMessage m_NoMessage;          // what GetCurrentMessage gives outside any handler
    bool m_Quit = false;
    bool m_Break = false;
    bool m_HandedOver = false;
    uint32_t m_LastMessageTime = 0;
    platform::CDisplayMode m_Desktop;       // as of construction or the last display change
    platform::CDisplayMode m_PolledDesktop; // as of the last poll
    uint32_t m_LastDisplayPoll = 0;
};

} // namespace vx::app
