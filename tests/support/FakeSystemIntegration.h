/*
 * Stands in for the platform shell in tests of application and input code. A test fills in the
 * public settings, sets a message with SetMessage and calls the code under test, then reads the
 * recorded lists and counters. Settings and records are plain fields on one object, so a test can
 * change the answers between two steps.
 */
#pragma once

#include "vx/app/SystemIntegration.h"

#include <set>
#include <string>
#include <vector>

namespace vx::test
{

// A shell without a window system. Tests set the desktop, work area, DPI scale, frame size, window
// origin and held keys, and read back what the engine asked of it.
class CFakeSystemIntegration final : public app::CSystemIntegration
{
public:
    // The arguments of one CreateOrRestyleWindow call, in the order its implementation lists them
    // in braces.
    struct CWindowRequest
    {
        bool m_Fullscreen;
        bool m_Is32BitColor;
        int m_Width;
        int m_Height;
    };
    struct CPosted
    {
        uint32_t m_Message;
        uint32_t m_WParam;
        uint32_t m_LParam;
        // Lets tests compare a posted message, or the whole m_Posted list, with expected values.
        bool operator==(const CPosted&) const = default;
    };

    bool Init() override;
    void Execute() override {}
    void RequestQuit() override { ++m_QuitRequests; }
    void DestroyWindow() override;
    bool CheckSingleInstance() override;
    // Returns at once, since no messages arrive by themselves; tests supply them one at a time.
    void ExecuteLoop() override {}
    void BreakLoop() override {}
    bool CreateOrRestyleWindow(bool fullscreen, bool is32BitColor, int width, int height) override;
    bool GetDesktopSize(int& width, int& height) override;
    // Returned by reference, so a result written by the handler can be read back by the test.
    app::CWindowMessage& GetCurrentMessage() override { return m_Current; }
    void DefaultProcessing() override;
    void GetClientRect(core::CRect& rect) override;
    void AdjustToWindowSize(core::CRect& rect) override;
    void GetWorkArea(core::CRect& rect) override { rect = m_WorkArea; }
    void ScreenToClient(core::CPoint& point) override;
    void ClientToScreen(core::CPoint& point) override;
    // Stores the point in screen coordinates and produces no mouse message.
    void SetCursorPos(const core::CPoint& screenPoint) override { m_CursorPos = screenPoint; }
    void GetCursorPos(core::CPoint& screenPoint) override { screenPoint = m_CursorPos; }
    void SetCursorDescription(const gui::CCursorDescription& description, bool show) override;
    gui::CCursorDescription GetCursorDescription() const override { return m_CursorDescription; }
    void ShowCursor(bool show) override;
    bool IsCursorShown() const override { return m_CursorShown; }
    bool IsKeyDown(uint32_t virtualKey) const override { return m_KeysDown.count(virtualKey) != 0; }
    void SetMouseCapture(bool capture) override { m_CaptureCalls.push_back(capture); }
    void ReleaseCursorClip() override { ++m_ClipReleases; }
    uint32_t GetLastMessageTime() const override { return m_LastMessageTime; }
    float GetDpiScale() const override { return m_DpiScale; }
    void PostMessage(uint32_t message, uint32_t wParam, uint32_t lParam) override;
    // Answers from the same flag as CheckSingleInstance, so the two cannot disagree.
    bool HandedOverToRunningInstance() const override { return m_SecondInstance; }

    // Sets the current message as the window procedure would before calling the application.
    app::CWindowMessage& SetMessage(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0);

    // What the tests set.
    int m_DesktopWidth = 1920;
    // The work area is not derived from the desktop size, so a test that changes one must set the
    // other to match.
    int m_DesktopHeight = 1080;
    core::CRect m_WorkArea = {0, 0, 1920, 1040};
    float m_DpiScale = 1.0f;
    int m_FrameWidth = 0; // added by AdjustToWindowSize
    int m_FrameHeight = 0;
    core::CPoint m_WindowOrigin = {0, 0}; // client origin on the screen
    // Lies outside the desktop until a test or the engine sets a position.
    core::CPoint m_CursorPos = {-1, -1};
    std::set<uint32_t> m_KeysDown;
    bool m_InitResult = true;
    bool m_SecondInstance = false;
    // False makes CreateOrRestyleWindow fail after recording the request.
    bool m_CreateResult = true;
    uint32_t m_LastMessageTime = 0;

    // What the engine did.
    std::vector<CWindowRequest> m_WindowRequests;
    // Messages in posting order; they are never delivered or made current.
    std::vector<CPosted> m_Posted;
    std::vector<bool> m_CaptureCalls;
    // Includes the calls SetCursorDescription makes when asked to show the cursor.
    std::vector<bool> m_ShowCursorCalls;
    // Other calls go to their own lists and counters, so their order relative to these three is
    // not kept.
    std::vector<std::string> m_Calls; // "Init", "CheckSingleInstance", "DestroyWindow" in order
    int m_QuitRequests = 0;
    int m_DefaultProcessing = 0;
    int m_ClipReleases = 0;
    // Set by a successful CreateOrRestyleWindow and cleared by DestroyWindow, which leaves the
    // client size standing.
    bool m_WindowExists = false;
    int m_ClientWidth = 0;
    int m_ClientHeight = 0;

private:
    app::CWindowMessage m_Current;
    gui::CCursorDescription m_CursorDescription;
    bool m_CursorShown = true;
};

} // namespace vx::test
