/*
 * Turns window messages into calls on one root widget and feeds left-button touches to the gesture
 * recognizers. OnWindowMessage sorts each message, converts its point from client to virtual to
 * root coordinates and passes it to the matching On... method, which delivers it to the root if
 * that is enabled and attached. Pressed buttons are counted to hold the mouse capture. Replay
 * calls the same On... methods directly, past the message stage. A change of root takes effect in
 * Update.
 */
#include "vx/app/InputManager.h"

#include "vx/app/ApplicationInputHost.h"
#include "vx/app/InputReplay.h"
#include "vx/app/SystemIntegration.h"
#include "vx/app/WindowMessages.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/CursorManager.h"
#include "vx/gui/Window.h"

#include <algorithm>
#include <cmath>

namespace vx::app
{
namespace
{

enum class ButtonAction
{
    Down,
    Up,
    DoubleClick,
};

// Describes one mouse message as a button number, with 0 for left, 1 for right and 2 for middle,
// and an action. Only the left button has a DoubleClick row.
struct CButtonRow
{
    uint32_t m_Message;
    int m_Button;
    ButtonAction m_Action;
};

// A middle double-click is a press like the right button's, so every release has its press.
constexpr CButtonRow s_ButtonRows[] = {
    {WM_LBUTTONDOWN, 0, ButtonAction::Down},
    {WM_LBUTTONUP, 0, ButtonAction::Up},
    {WM_LBUTTONDBLCLK, 0, ButtonAction::DoubleClick},
    {WM_RBUTTONDOWN, 1, ButtonAction::Down},
    {WM_RBUTTONDBLCLK, 1, ButtonAction::Down},
    {WM_RBUTTONUP, 1, ButtonAction::Up},
    {WM_MBUTTONDOWN, 2, ButtonAction::Down},
    {WM_MBUTTONDBLCLK, 2, ButtonAction::Down},
    {WM_MBUTTONUP, 2, ButtonAction::Up},
};

// Gives null for a message that is not in the table, which is how OnButtonMessage drops everything
// that is not a button event.
const CButtonRow* FindButtonRow(uint32_t message)
{
    const auto row = std::find_if(std::begin(s_ButtonRows), std::end(s_ButtonRows),
                                  [message](const CButtonRow& r) { return r.m_Message == message; });
    return row != std::end(s_ButtonRows) ? row : nullptr;
}

core::CPoint PointOf(uint32_t lParam)
{
    return {GetXParam(lParam), GetYParam(lParam)};
}

// The input rectangle of one axis, rounded inwards so a clamped point lies inside it.
int ClampInside(int value, float offset, float size)
{
    // A negative size puts the far edge below the offset, so the edges are sorted before clamping.
    const float lower = std::min(offset, offset + size);
    const float upper = std::max(offset, offset + size);
    // For an offset of 10.5 and a size of 100 the edges 10.5 and 110.5 become 11 and 110, so a
    // value of 5 gives 11 and one of 200 gives 110.
    return std::clamp(value, static_cast<int>(std::ceil(lower)), static_cast<int>(std::floor(upper)));
}

} // namespace

CInputManager::CInputManager() : CInputManager(CApplicationInputHost::Instance()) {}

CInputManager::CInputManager(IInputHost& host) : m_Host(host) {}

void CInputManager::Update()
{
    m_Recognizers.Update();
    if (m_NextRoot)
    {
        // The cast gives null for an empty root or one that is not a window, and such roots are
        // swapped without Close or Open.
        if (auto* window = dynamic_cast<gui::CWindow*>(m_Root.Get()))
            window->Close();
        m_Root = m_NextRoot;
        // Cleared before Open runs, so a further root requested while the window opens is kept for
        // the next Update.
        m_NextRoot = nullptr;
        if (auto* window = dynamic_cast<gui::CWindow*>(m_Root.Get()))
            window->Open();
    }
    if (!m_Root)
        return;
    // A detached root is dropped. A disabled one stays in place without updates and carries on
    // once it is enabled again.
    if (m_Root->m_Flags & gui::CBaseWidget::FlagDetached)
        m_Root = nullptr;
    else if (!(m_Root->m_Flags & gui::CBaseWidget::FlagDisabled))
        m_Root->Update();
}

void CInputManager::Reset()
{
    m_Root = nullptr;
    m_NextRoot = nullptr;
}

CInputManager::WidgetPtr CInputManager::ReceivingRoot() const
{
    // Null here means the event is silently dropped, whether there is no root or it is disabled or
    // detached.
    return m_Root && m_Root->IsEnabledAndAttached() ? m_Root : nullptr;
}

template <typename Slot> void CInputManager::DeliverOnce(Slot slot)
{
    if (const WidgetPtr root = ReceivingRoot())
        slot(*root, false);
}

// The listener pass follows whatever the hit-tested pass answered, if the root may still receive.
template <typename Slot> void CInputManager::DeliverTwice(Slot slot)
{
    for (const bool listener : {false, true})
    {
        // The root is looked up again for the second pass because the first handler may have
        // disabled, detached or replaced it.
        if (const WidgetPtr root = ReceivingRoot())
            slot(*root, listener);
    }
}

core::CPoint CInputManager::ClientToVirtual(const Point& client) const
{
    // Removes the offset of the picture and then its scale. With an offset of 100 and a scale of
    // 2, client x 300 becomes (300 - 100) / 2 = 100. The replay's move event does the reverse, so
    // change both together.
    const graphics::CRenderer& renderer = m_Host.GetRenderer();
    return {static_cast<int>(static_cast<float>(client.m_X - static_cast<int>(renderer.m_AspectOffset.X)) /
                             renderer.m_AspectK.X),
            static_cast<int>(static_cast<float>(client.m_Y - static_cast<int>(renderer.m_AspectOffset.Y)) /
                             renderer.m_AspectK.Y)};
}

core::CPoint CInputManager::ClientToRoot(const Point& client) const
{
    // With no root there is nothing to convert to, so the point comes back in client coordinates.
    if (!m_Root)
        return client;
    return m_Root->ToLocal(ClientToVirtual(client));
}

void CInputManager::OnTap(const Point& client)
{
    // Gesture points arrive in client coordinates and are converted inside the pass, so a root
    // replaced by the first pass gets a point in its own coordinates.
    DeliverTwice([&](gui::CBaseWidget& root, bool listener) { root.OnTap(ClientToRoot(client), listener); });
}

void CInputManager::OnDrag(const Point& client, float speed, int state)
{
    DeliverTwice([&](gui::CBaseWidget& root, bool listener)
                 { root.OnDrag(ClientToRoot(client), speed, state, listener); });
}

void CInputManager::OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData)
{
    DeliverOnce([&](gui::CBaseWidget& root, bool listener)
                { root.OnChar(character, modifiers, keyData, listener); });
}

void CInputManager::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData)
{
    DeliverOnce([&](gui::CBaseWidget& root, bool listener)
                { root.OnKeyDown(key, modifiers, keyData, listener); });
}

void CInputManager::OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData)
{
    DeliverOnce([&](gui::CBaseWidget& root, bool listener)
                { root.OnKeyUp(key, modifiers, keyData, listener); });
}

void CInputManager::OnMouseMove(const Point& point, uint32_t modifiers)
{
    // Unlike OnTap and OnDrag, the mouse handlers expect a point already converted to root
    // coordinates and pass it on unchanged.
    DeliverTwice([&](gui::CBaseWidget& root, bool listener)
                 { root.OnMouseMove(point, modifiers, listener); });
}

void CInputManager::OnMouseDown(const Point& point, int button, uint32_t modifiers)
{
    DeliverTwice([&](gui::CBaseWidget& root, bool listener)
                 { root.OnMouseDown(point, button, modifiers, listener); });
}

void CInputManager::OnMouseUp(const Point& point, int button, uint32_t modifiers)
{
    DeliverTwice([&](gui::CBaseWidget& root, bool listener)
                 { root.OnMouseUp(point, button, modifiers, listener); });
}

void CInputManager::OnDoubleClick(const Point& point, uint32_t modifiers)
{
    DeliverTwice([&](gui::CBaseWidget& root, bool listener)
                 { root.OnDoubleClick(point, modifiers, listener); });
}

void CInputManager::OnMouseWheel(const Point& point, int steps, uint32_t modifiers)
{
    DeliverTwice([&](gui::CBaseWidget& root, bool listener)
                 { root.OnMouseWheel(point, steps, modifiers, listener); });
}

void CInputManager::OnWindowMessage(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    // Live input is ignored during a replay. The replay is not blocked by this test because it
    // calls the On... methods itself.
    if (CInputReplay::Instance().IsPlaying())
        return;
    const CSystemIntegration& shell = m_Host.GetShell();
    switch (message)
    {
    case WM_KEYDOWN:
    // Keys pressed together with Alt arrive as system key messages and are handled like ordinary
    // ones.
    case WM_SYSKEYDOWN:
        OnKeyDown(gui::TranslateVirtualKey(wParam), gui::GetKeyModifiers(shell), lParam);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        OnKeyUp(gui::TranslateVirtualKey(wParam), gui::GetKeyModifiers(shell), lParam);
        return;
    case WM_CHAR:
        OnChar(static_cast<uint16_t>(wParam), gui::GetKeyModifiers(shell), lParam);
        return;
    case WM_MOUSEMOVE:
        OnMouseMoveMessage(PointOf(lParam), wParam);
        return;
    case WM_MOUSEWHEEL:
        OnWheelMessage(wParam, lParam);
        return;
    default:
        OnButtonMessage(message, PointOf(lParam), wParam);
        return;
    }
}

void CInputManager::OnButtonMessage(uint32_t message, const Point& client, uint32_t flags)
{
    const CButtonRow* row = FindButtonRow(message);
    if (!row)
        return;
    const Point point = ClientToRoot(client);
    const uint32_t modifiers = gui::GetMouseModifiers(m_Host.GetShell(), flags);
    const bool left = row->m_Button == 0;
    switch (row->m_Action)
    {
    case ButtonAction::Down:
        // Counted before delivery, so the capture is already held when a widget handles the first
        // press.
        CountPress();
        OnMouseDown(point, row->m_Button, modifiers);
        break;
    case ButtonAction::DoubleClick:
        // Windows sends a double-click message in place of the second press. Counting it keeps the
        // pairs even: press, release, double-click, release gives 1, 0, 1, 0.
        CountPress();
        OnDoubleClick(point, modifiers);
        break;
    case ButtonAction::Up:
        CountRelease();
        OnMouseUp(point, row->m_Button, modifiers);
        // The recognizers follow the left button alone and get the client point, not the root
        // point given to the widgets.
        if (left)
            m_Recognizers.TouchesEnded({&client, 1}, MessageTime());
        return;
    }
    if (left)
        m_Recognizers.TouchesBegan({&client, 1}, MessageTime());
}

void CInputManager::OnMouseMoveMessage(const Point& client, uint32_t flags)
{
    const graphics::CRenderer& renderer = m_Host.GetRenderer();
    const float offsetX = renderer.m_AspectOffset.X;
    const float offsetY = renderer.m_AspectOffset.Y;
    // The offset is taken off both sides. A 1920 wide screen with an offset of 240 leaves a
    // picture 1440 wide, from x 240 to x 1680.
    const float width = static_cast<float>(renderer.m_Width) - 2.0f * offsetX;
    const float height = static_cast<float>(renderer.m_Height) - 2.0f * offsetY;
    const float x = static_cast<float>(client.m_X);
    const float y = static_cast<float>(client.m_Y);
    const bool outside = x < offsetX || x > offsetX + width || y < offsetY || y > offsetY + height;
    const Point clamped = {ClampInside(client.m_X, offsetX, width), ClampInside(client.m_Y, offsetY, height)};

    CSystemIntegration& shell = m_Host.GetShell();
    // In full screen the pointer is pushed back to the edge of the picture and this move is not
    // delivered. In a window the pointer is left alone and the clamped point is delivered instead.
    if (renderer.m_IsFullscreen && outside)
    {
        Point screen = clamped;
        shell.ClientToScreen(screen);
        shell.SetCursorPos(screen);
        return;
    }

    gui::CCursorManager& cursors = m_Host.GetCursorManager();
    // The cursor manager works in virtual coordinates, the widgets in those of the root.
    cursors.OnMouseMove(ClientToVirtual(clamped));
    OnMouseMove(ClientToRoot(clamped), gui::GetMouseModifiers(shell, flags));
    // Applied after the widgets have seen the move, so a cursor they choose in response shows at
    // once.
    cursors.ApplyCursor();
    m_Recognizers.TouchesMoved({&clamped, 1}, MessageTime());
}

void CInputManager::OnWheelMessage(uint32_t wParam, uint32_t lParam)
{
    CSystemIntegration& shell = m_Host.GetShell();
    Point client = PointOf(lParam);
    // Wheel messages carry screen coordinates, unlike the other mouse messages.
    shell.ScreenToClient(client);
    // The high word is signed and one notch is 120, so -240 gives -2 steps. A movement smaller
    // than a notch rounds to 0 steps and is still delivered.
    const int steps = static_cast<int16_t>(HiWord(wParam)) / WHEEL_DELTA;
    OnMouseWheel(ClientToRoot(client), steps, gui::GetMouseModifiers(shell, LoWord(wParam)));
}

// The capture is taken at the first press and held until the last button is up. Left down, right
// down, left up, right up counts 1, 2, 1, 0.
void CInputManager::CountPress()
{
    if (++m_CaptureCount == 1)
        m_Host.GetShell().SetMouseCapture(true);
}

void CInputManager::CountRelease()
{
    // A release can arrive without a counted press, for example after UpdateActivity has reset the
    // count. Stopping here keeps the count from going below zero.
    if (m_CaptureCount == 0)
        return;
    if (--m_CaptureCount == 0)
        m_Host.GetShell().SetMouseCapture(false);
}

int32_t CInputManager::MessageTime() const
{
    return static_cast<int32_t>(m_Host.GetShell().GetLastMessageTime());
}

} // namespace vx::app
