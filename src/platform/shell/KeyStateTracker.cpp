/*
 * Keeps one bit per virtual key, set and cleared by the key messages passed to OnMessage and read
 * back by IsKeyDown.
 */
#include "platform/shell/KeyStateTracker.h"

#include "platform/shell/Win32Messages.h"

namespace vx::platform
{

using namespace win32;

void CKeyStateTracker::OnMessage(uint32_t message, uint32_t wParam)
{
    // Keeps the bitset access in range; the 0 or 1 of WM_ACTIVATEAPP passes this check too.
    if (wParam >= m_Down.size())
        return;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
        m_Down.set(wParam);
    else if (message == WM_KEYUP || message == WM_SYSKEYUP)
        m_Down.reset(wParam);
    else if (message == WM_ACTIVATEAPP && wParam == 0)
        m_Down.reset(); // keys released while another window has the focus send us nothing
}

bool CKeyStateTracker::IsKeyDown(uint32_t virtualKey) const
{
    return virtualKey < m_Down.size() && m_Down.test(virtualKey);
}

} // namespace vx::platform
