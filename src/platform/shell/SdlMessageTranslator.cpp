/*
 * Converts each SDL event into zero, one or two Win32-style messages at the back of the caller's
 * queue. Translate picks a handler by event type, and events without a handler are dropped. Key
 * events record the modifiers and button events record the held buttons; MouseKeyFlags joins both
 * for the mouse messages. Events must therefore be fed in the order they happened, or the flags
 * will not match the moment of the click or motion.
 */
#include "platform/shell/SdlMessageTranslator.h"

#include "platform/shell/SdlKeyTable.h"
#include "platform/shell/Utf16.h"
#include "platform/shell/VirtualKeys.h"
#include "platform/shell/Win32Messages.h"

#include <cmath>

namespace vx::platform
{
namespace
{

using namespace win32;

struct CWindowEventMessage
{
    SDL_WindowEventID m_Event;
    uint32_t m_Message;
    uint32_t m_WParam;
};

// Window events not listed here produce no message.
constexpr CWindowEventMessage s_WindowEvents[] = {
    {SDL_WINDOWEVENT_EXPOSED, WM_PAINT, 0},
    {SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, SIZE_MINIMIZED},
    {SDL_WINDOWEVENT_RESTORED, WM_SIZE, SIZE_RESTORED},
    {SDL_WINDOWEVENT_MAXIMIZED, WM_SIZE, SIZE_MAXIMIZED},
    {SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATEAPP, 1},
    {SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATEAPP, 0},
    {SDL_WINDOWEVENT_CLOSE, WM_CLOSE, 0},
};

// The characters Windows' key translation adds for keys that SDL sends no text for; 0 for none.
uint32_t ControlCharacter(uint32_t virtualKey, bool ctrl, bool alt)
{
    switch (virtualKey)
    {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        // These key codes equal their ASCII control characters: 8, 9, 13 and 27.
        return virtualKey;
    default:
        break;
    }
    // Ctrl+A to Ctrl+Z become 1 to 26, so Ctrl+C is 67 - 65 + 1 = 3. Ctrl with Alt is left out
    // because AltGr can arrive that way and types ordinary text.
    if (ctrl && !alt && virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    return 0;
}

struct CButtonMessages
{
    uint32_t m_Flag;
    uint32_t m_Down;
    uint32_t m_DoubleClick; // WM_NULL: no double-click message for this button
    uint32_t m_Up;
};

// The result points to static data and needs no freeing; it is null for other buttons, such as the
// side ones.
const CButtonMessages* ButtonMessages(uint8_t button)
{
    static constexpr CButtonMessages s_Left = {MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    static constexpr CButtonMessages s_Right = {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP};
    static constexpr CButtonMessages s_Middle = {MK_MBUTTON, WM_MBUTTONDOWN, WM_NULL, WM_MBUTTONUP};
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return &s_Left;
    case SDL_BUTTON_RIGHT:
        return &s_Right;
    case SDL_BUTTON_MIDDLE:
        return &s_Middle;
    default:
        return nullptr;
    }
}

} // namespace

void CSdlMessageTranslator::Translate(const SDL_Event& event, uint32_t mainWindow, int clientOriginX,
                                      int clientOriginY, std::deque<CQueuedMessage>& queue)
{
    switch (event.type)
    {
    case SDL_QUIT:
        // A quit request becomes a close of the main window, since the event carries no window id.
        queue.push_back({mainWindow, WM_CLOSE, 0, 0, event.quit.timestamp});
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window, queue);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, queue);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text, queue);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event.motion, queue);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button, queue);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel, clientOriginX, clientOriginY, queue);
        break;
    default:
        break;
    }
}

void CSdlMessageTranslator::TranslateWindowEvent(const SDL_WindowEvent& event,
                                                 std::deque<CQueuedMessage>& queue) const
{
    for (const CWindowEventMessage& entry : s_WindowEvents)
    {
        if (entry.m_Event == event.event)
        {
            queue.push_back({event.windowID, entry.m_Message, entry.m_WParam, 0, event.timestamp});
            return;
        }
    }
}

void CSdlMessageTranslator::TranslateKey(const SDL_KeyboardEvent& event, std::deque<CQueuedMessage>& queue)
{
    // Stored before the unmapped-key check, so that a key without a virtual key still updates the
    // modifiers later mouse messages report.
    m_KeyModifiers = event.keysym.mod;
    const uint32_t virtualKey = VirtualKeyFromSdl(event.keysym);
    if (virtualKey == 0)
        return;

    const bool down = event.type == SDL_KEYDOWN;
    const bool alt = (m_KeyModifiers & KMOD_ALT) != 0;
    const bool ctrl = (m_KeyModifiers & KMOD_CTRL) != 0;
    // Ctrl+Alt stays an ordinary key message, as on Windows; Alt without Ctrl makes it a system
    // one.
    const bool system = alt && !ctrl;

    // The low word is a repeat count of 1 and bits 16 to 23 hold the low byte of SDL's scancode:
    // SDL's A key, scancode 4, gives 0x00040001.
    uint32_t lParam = 1 | (static_cast<uint32_t>(event.keysym.scancode & 0xFF) << 16);
    if (alt)
        lParam |= KF_ALTDOWN_BIT;
    // This bit says the key was already down before the message, which is so for auto-repeats and
    // for every release.
    if (!down || event.repeat)
        lParam |= KF_REPEAT_BIT;
    if (!down)
        lParam |= KF_UP_BIT;

    const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    queue.push_back({event.windowID, message, virtualKey, lParam, event.timestamp});

    if (down)
    {
        // Queued right behind its key-down message with the same lParam, so the reader meets the
        // key before its character. Printable text comes separately, through TranslateText.
        if (const uint32_t character = ControlCharacter(virtualKey, ctrl, alt))
            queue.push_back({event.windowID, WM_CHAR, character, lParam, event.timestamp});
    }
}

void CSdlMessageTranslator::TranslateText(const SDL_TextInputEvent& event,
                                          std::deque<CQueuedMessage>& queue) const
{
    // One message per UTF-16 unit: a character beyond U+FFFF arrives as two, high surrogate first,
    // and the reader must join them.
    for (const char16_t unit : Utf8ToUtf16(event.text))
        queue.push_back({event.windowID, WM_CHAR, unit, 1, event.timestamp});
}

void CSdlMessageTranslator::TranslateMotion(const SDL_MouseMotionEvent& event,
                                            std::deque<CQueuedMessage>& queue) const
{
    const CQueuedMessage move = {event.windowID, WM_MOUSEMOVE, MouseKeyFlags(), MakeLong(event.x, event.y),
                                 event.timestamp};
    // Consecutive motions collapse into the last one, as Windows coalesces them; one message per pass of
    // the loop would otherwise leave a fast mouse far behind.
    if (!queue.empty() && queue.back().m_Message == WM_MOUSEMOVE && queue.back().m_Window == event.windowID)
    {
        // Just the newest entry is replaced, so a motion never passes a click or key queued in
        // between, and positions stay in step with them.
        queue.back() = move;
        return;
    }
    // Goes ahead of the move, so the pointer's shape can be chosen before the move is handled. The
    // low word is the hit-test result, the high word the mouse message behind it.
    queue.push_back(
        {event.windowID, WM_SETCURSOR, event.windowID, MakeLong(HTCLIENT, WM_MOUSEMOVE), event.timestamp});
    queue.push_back(move);
}

void CSdlMessageTranslator::TranslateButton(const SDL_MouseButtonEvent& event,
                                            std::deque<CQueuedMessage>& queue)
{
    const CButtonMessages* messages = ButtonMessages(event.button);
    if (messages == nullptr)
        return;

    uint32_t message = messages->m_Up;
    if (event.type == SDL_MOUSEBUTTONDOWN)
    {
        // The held set changes before MouseKeyFlags is read below. With the right button held, a
        // left press therefore reports both flags, and the left release reports MK_RBUTTON alone.
        m_Buttons |= messages->m_Flag;
        // SDL counts clicks in a quick series, so every even one is a double click: four fast left
        // clicks give down, double, down, double. The middle button sends a plain down each time.
        const bool doubleClick = messages->m_DoubleClick != WM_NULL && event.clicks % 2 == 0;
        message = doubleClick ? messages->m_DoubleClick : messages->m_Down;
    }
    else
    {
        m_Buttons &= ~messages->m_Flag;
    }
    queue.push_back({event.windowID, message, MouseKeyFlags(), MakeLong(event.x, event.y), event.timestamp});
}

void CSdlMessageTranslator::TranslateWheel(const SDL_MouseWheelEvent& event, int clientOriginX,
                                           int clientOriginY, std::deque<CQueuedMessage>& queue) const
{
    // Fractions of a notch are kept: with 120 units to a notch, half a notch gives 60. Movement
    // that rounds to 0 is dropped below and is not carried over to the next event.
    int delta = static_cast<int>(std::lround(event.preciseY * WHEEL_DELTA));
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED)
        delta = -delta;
    if (delta == 0)
        return;
    // Unlike the other mouse messages, this one carries a screen point: client (10, 20) with the
    // origin at (100, 50) is sent as (110, 70). The delta travels in the high word of wParam.
    queue.push_back({event.windowID, WM_MOUSEWHEEL, MakeLong(static_cast<int>(MouseKeyFlags()), delta),
                     MakeLong(event.mouseX + clientOriginX, event.mouseY + clientOriginY), event.timestamp});
}

uint32_t CSdlMessageTranslator::MouseKeyFlags() const
{
    uint32_t flags = m_Buttons;
    // The mask covers both the left and right keys. The state is that of the last key event, not
    // of the keyboard now.
    if (m_KeyModifiers & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (m_KeyModifiers & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

} // namespace vx::platform
