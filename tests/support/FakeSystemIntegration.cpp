/*
 * Implements the fake shell by recording each request and answering from fields the test has set.
 * No window or message queue stands behind it: a posted message is only stored, and a window is a
 * flag and a client size.
 */
#include "support/FakeSystemIntegration.h"

namespace vx::test
{

bool CFakeSystemIntegration::Init()
{
    m_Calls.push_back("Init");
    return m_InitResult;
}

void CFakeSystemIntegration::DestroyWindow()
{
    m_Calls.push_back("DestroyWindow");
    m_WindowExists = false;
}

bool CFakeSystemIntegration::CheckSingleInstance()
{
    m_Calls.push_back("CheckSingleInstance");
    return !m_SecondInstance;
}

bool CFakeSystemIntegration::CreateOrRestyleWindow(bool fullscreen, bool is32BitColor, int width, int height)
{
    // Recorded before the result is decided, so refused requests are listed too; a refusal leaves
    // the window flag and client size as they were.
    m_WindowRequests.push_back({fullscreen, is32BitColor, width, height});
    if (!m_CreateResult)
        return false;
    m_WindowExists = true;
    m_ClientWidth = width;
    m_ClientHeight = height;
    return true;
}

bool CFakeSystemIntegration::GetDesktopSize(int& width, int& height)
{
    width = m_DesktopWidth;
    height = m_DesktopHeight;
    return true;
}

void CFakeSystemIntegration::DefaultProcessing()
{
    ++m_DefaultProcessing;
    m_Current.m_Result = 0;
}

void CFakeSystemIntegration::GetClientRect(core::CRect& rect)
{
    rect = {0, 0, m_ClientWidth, m_ClientHeight};
}

void CFakeSystemIntegration::AdjustToWindowSize(core::CRect& rect)
{
    // Only the far edges move: a client of 800 x 600 with a frame of 16 x 39 becomes 816 x 639,
    // its origin unchanged.
    rect.m_Right += m_FrameWidth;
    rect.m_Bottom += m_FrameHeight;
}

void CFakeSystemIntegration::ScreenToClient(core::CPoint& point)
{
    // With the origin at (100, 50), screen point (130, 70) becomes (30, 20); ClientToScreen
    // reverses it.
    point = {point.m_X - m_WindowOrigin.m_X, point.m_Y - m_WindowOrigin.m_Y};
}

void CFakeSystemIntegration::ClientToScreen(core::CPoint& point)
{
    point = {point.m_X + m_WindowOrigin.m_X, point.m_Y + m_WindowOrigin.m_Y};
}

void CFakeSystemIntegration::SetCursorDescription(const gui::CCursorDescription& description, bool show)
{
    m_CursorDescription = description;
    // A false show leaves visibility as it is and does not hide the cursor.
    if (show)
        ShowCursor(true);
}

void CFakeSystemIntegration::ShowCursor(bool show)
{
    m_ShowCursorCalls.push_back(show);
    m_CursorShown = show;
}

void CFakeSystemIntegration::PostMessage(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    m_Posted.push_back({message, wParam, lParam});
}

app::CWindowMessage& CFakeSystemIntegration::SetMessage(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    // There is a single current message, so this overwrites the one that earlier returned
    // references point to.
    m_Current = {1, message, wParam, lParam, 0, true};
    return m_Current;
}

} // namespace vx::test
