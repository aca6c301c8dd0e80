/*
 * Hand-built SDL events go through the translator, and the Win32 style messages it appends to a
 * queue are compared with the expected ones. The fixture keeps one translator and one queue per
 * test: the translator remembers input state from event to event, and the queue grows until a test
 * clears it. Tests that loop over cases therefore clear the queue before feeding the next event.
 * No SDL window or video driver is needed.
 */
#include "platform/shell/SdlMessageTranslator.h"

#include "platform/shell/VirtualKeys.h"
#include "platform/shell/Win32Messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vx::platform
{
namespace
{

using namespace win32;

// Serves both as the window id inside the events and as the main window handed to the translator.
constexpr uint32_t kWindow = 7;

class SdlMessageTranslatorTest : public ::testing::Test
{
protected:
    // 100 and 50 are the screen position of the client area, which the wheel test sees added to
    // its mouse point.
    void Feed(const SDL_Event& event) { m_Translator.Translate(event, kWindow, 100, 50, m_Queue); }

    // Reduces the queue to its message numbers, so a test can compare the whole sequence at once
    // and then look at single parameters.
    std::vector<uint32_t> Messages() const
    {
        std::vector<uint32_t> messages;
        for (const CQueuedMessage& message : m_Queue)
            messages.push_back(message.m_Message);
        return messages;
    }

    static SDL_Event WindowEvent(SDL_WindowEventID id)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = kWindow;
        event.window.event = id;
        return event;
    }

    // The modifiers travel inside the event, so a test can claim Ctrl or Alt is held without first
    // sending that key.
    static SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod, bool repeat = false)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = kWindow;
        event.key.repeat = repeat;
        event.key.keysym = {scancode, sym, mod, 0};
        return event;
    }

    static SDL_Event Button(bool down, uint8_t button, uint8_t clicks, int x = 10, int y = 20)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = kWindow;
        event.button.button = button;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    static SDL_Event Motion(int x, int y, uint32_t time = 0)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = kWindow;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.timestamp = time;
        return event;
    }

    // The mouse point (5, 6) is relative to the window, unlike the screen point expected in the
    // resulting message.
    static SDL_Event Wheel(float preciseY, uint32_t direction)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = kWindow;
        event.wheel.preciseY = preciseY;
        event.wheel.direction = direction;
        event.wheel.mouseX = 5;
        event.wheel.mouseY = 6;
        return event;
    }

    static SDL_Event Text(const char* utf8)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = kWindow;
        // The event was zeroed and the last byte is left out of the copy, so the text stays
        // terminated even when it is cut to fit.
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        return event;
    }

    // Remembers held buttons between events, so the order in which a test feeds them matters.
    CSdlMessageTranslator m_Translator;
    std::deque<CQueuedMessage> m_Queue;
};

// Checks that one window event gives exactly one message, with the new state in its WParam.
// Gaining and losing focus share WM_ACTIVATEAPP and differ by 1 and 0.
TEST_F(SdlMessageTranslatorTest, WindowEventsBecomeTheirMessages)
{
    struct CCase
    {
        SDL_WindowEventID m_Event;
        uint32_t m_Message;
        uint32_t m_WParam;
    };
    const CCase cases[] = {
        {SDL_WINDOWEVENT_EXPOSED, WM_PAINT, 0},
        {SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, SIZE_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, WM_SIZE, SIZE_RESTORED},
        {SDL_WINDOWEVENT_MAXIMIZED, WM_SIZE, SIZE_MAXIMIZED},
        {SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATEAPP, 1},
        {SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATEAPP, 0},
        {SDL_WINDOWEVENT_CLOSE, WM_CLOSE, 0},
    };
    for (const CCase& c : cases)
    {
        m_Queue.clear();
        Feed(WindowEvent(c.m_Event));
        ASSERT_EQ(m_Queue.size(), 1u) << int(c.m_Event);
        EXPECT_EQ(m_Queue[0].m_Message, c.m_Message) << int(c.m_Event);
        EXPECT_EQ(m_Queue[0].m_WParam, c.m_WParam) << int(c.m_Event);
        EXPECT_EQ(m_Queue[0].m_Window, kWindow);
    }
    // A move has no message in this mapping, so the queue must stay empty.
    m_Queue.clear();
    Feed(WindowEvent(SDL_WINDOWEVENT_MOVED));
    EXPECT_TRUE(m_Queue.empty());
}

// SDL_QUIT names no window, so the close message is addressed to the main window passed to
// Translate. It also carries the event's timestamp.
TEST_F(SdlMessageTranslatorTest, QuitClosesTheMainWindow)
{
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    quit.quit.timestamp = 1234;
    Feed(quit);
    ASSERT_EQ(m_Queue.size(), 1u);
    EXPECT_EQ(m_Queue[0], (CQueuedMessage{kWindow, WM_CLOSE, 0, 0, 1234}));
}

// A Latin letter keycode wins over the position, so French Q-position with keycode a gives 'A'.
// Where the keycode is no help, as with a Cyrillic letter or '&' on the digit row, the scancode
// decides. Left and right Ctrl are not told apart in the result.
TEST_F(SdlMessageTranslatorTest, KeysMapToVirtualKeysByLatinKeycodeElsePosition)
{
    struct CCase
    {
        SDL_Scancode m_Scancode;
        SDL_Keycode m_Sym;
        uint32_t m_VirtualKey;
    };
    const CCase cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 'A'},
        {SDL_SCANCODE_Q, SDLK_a, 'A'}, // French layout: the A key sits where US has Q
        {SDL_SCANCODE_A, 0x444, 'A'},  // Cyrillic letter: the position decides
        {SDL_SCANCODE_1, '&', '1'},    // French digit row
        {SDL_SCANCODE_SLASH, SDLK_SLASH, VK_OEM_2},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, VK_OEM_MINUS},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, VK_OEM_PLUS},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, VK_NUMPAD0 + 7},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN},
        {SDL_SCANCODE_F12, SDLK_F12, VK_F12},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, VK_LEFT},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, VK_CONTROL},
    };
    for (const CCase& c : cases)
    {
        m_Queue.clear();
        Feed(Key(true, c.m_Scancode, c.m_Sym, KMOD_NONE));
        // Some of these keys, such as keypad Enter, may add a character message, so only the first
        // entry is examined.
        ASSERT_FALSE(m_Queue.empty()) << c.m_Scancode;
        EXPECT_EQ(m_Queue[0].m_Message, WM_KEYDOWN) << c.m_Scancode;
        EXPECT_EQ(m_Queue[0].m_WParam, c.m_VirtualKey) << c.m_Scancode;
    }
}

// Control keys bring no SDL text event, so the translator has to add their WM_CHAR itself. With
// Ctrl, a letter becomes its place in the alphabet: Z is 90 - 65 + 1 = 26. A plain letter gets
// none here because its character arrives as text, and Ctrl with Alt, which is how AltGr appears
// on Windows, gets no control code either.
TEST_F(SdlMessageTranslatorTest, KeysWithoutTextGetTheCharacterWindowsWouldAdd)
{
    struct CCase
    {
        SDL_Scancode m_Scancode;
        SDL_Keycode m_Sym;
        uint16_t m_Mod;
        uint32_t m_Character; // 0: no WM_CHAR
    };
    const CCase cases[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 1},
        {SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, 26},
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT, 0},
    };
    for (const CCase& c : cases)
    {
        m_Queue.clear();
        Feed(Key(true, c.m_Scancode, c.m_Sym, c.m_Mod));
        if (c.m_Character == 0)
        {
            // The single message is the key-down itself.
            EXPECT_EQ(m_Queue.size(), 1u) << c.m_Scancode;
            continue;
        }
        ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR})) << c.m_Scancode;
        EXPECT_EQ(m_Queue[1].m_WParam, c.m_Character) << c.m_Scancode;
    }
}

// Alt alone turns both press and release into system key messages, while adding Ctrl brings back
// the ordinary WM_KEYDOWN.
TEST_F(SdlMessageTranslatorTest, AltWithoutCtrlMakesSystemKeys)
{
    Feed(Key(true, SDL_SCANCODE_F, SDLK_f, KMOD_LALT));
    Feed(Key(false, SDL_SCANCODE_F, SDLK_f, KMOD_LALT));
    Feed(Key(true, SDL_SCANCODE_F, SDLK_f, KMOD_LALT | KMOD_LCTRL));
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYDOWN}));
    EXPECT_EQ(m_Queue[0].m_WParam, uint32_t('F'));
    EXPECT_EQ(m_Queue[0].m_LParam & (KF_ALTDOWN_BIT | KF_REPEAT_BIT | KF_UP_BIT), KF_ALTDOWN_BIT);
    // On Windows a release reports the key as previously down, so the repeat bit is set together
    // with the up bit.
    EXPECT_EQ(m_Queue[1].m_LParam & (KF_ALTDOWN_BIT | KF_REPEAT_BIT | KF_UP_BIT),
              KF_ALTDOWN_BIT | KF_REPEAT_BIT | KF_UP_BIT);
}

TEST_F(SdlMessageTranslatorTest, RepeatedKeyDownSetsThePreviousStateBit)
{
    Feed(Key(true, SDL_SCANCODE_X, SDLK_x, KMOD_NONE, true));
    ASSERT_EQ(m_Queue.size(), 1u);
    EXPECT_EQ(m_Queue[0].m_LParam & (KF_REPEAT_BIT | KF_UP_BIT), KF_REPEAT_BIT);
    // The low word is the repeat count. It stays 1 because one event stands for one repeat.
    EXPECT_EQ(m_Queue[0].m_LParam & 0xFFFF, 1u);
}

TEST_F(SdlMessageTranslatorTest, TextGivesOneCharacterPerUtf16Unit)
{
    // The last character shows the split: 0x1F33E - 0x10000 = 0xF33E, whose upper ten bits 0x3C
    // give 0xD83C and lower ten bits 0x33E give 0xDF3E. Nine bytes of input would be wrong to
    // count: three characters become four messages.
    Feed(Text("h\xC3\xA9\xF0\x9F\x8C\xBE")); // h, e-acute, U+1F33E (a surrogate pair)
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_CHAR, WM_CHAR, WM_CHAR, WM_CHAR}));
    EXPECT_EQ(m_Queue[0].m_WParam, uint32_t(u'h'));
    EXPECT_EQ(m_Queue[1].m_WParam, 0xE9u);
    EXPECT_EQ(m_Queue[2].m_WParam, 0xD83Cu);
    EXPECT_EQ(m_Queue[3].m_WParam, 0xDF3Eu);
}

// SDL keeps counting fast clicks, while Windows alternates between press and double click. Counts
// 1 and 3 are therefore plain presses and 2 and 4 double clicks. The middle button gives a plain
// press even at 2.
TEST_F(SdlMessageTranslatorTest, EvenClickCountsAreDoubleClicksExceptForTheMiddleButton)
{
    struct CCase
    {
        uint8_t m_Button;
        uint8_t m_Clicks;
        uint32_t m_Message;
    };
    const CCase cases[] = {
        {SDL_BUTTON_LEFT, 1, WM_LBUTTONDOWN},    {SDL_BUTTON_LEFT, 2, WM_LBUTTONDBLCLK},
        {SDL_BUTTON_LEFT, 3, WM_LBUTTONDOWN},    {SDL_BUTTON_LEFT, 4, WM_LBUTTONDBLCLK},
        {SDL_BUTTON_RIGHT, 2, WM_RBUTTONDBLCLK}, {SDL_BUTTON_RIGHT, 1, WM_RBUTTONDOWN},
        {SDL_BUTTON_MIDDLE, 1, WM_MBUTTONDOWN},  {SDL_BUTTON_MIDDLE, 2, WM_MBUTTONDOWN},
    };
    for (const CCase& c : cases)
    {
        m_Queue.clear();
        Feed(Button(true, c.m_Button, c.m_Clicks));
        ASSERT_EQ(m_Queue.size(), 1u);
        EXPECT_EQ(m_Queue[0].m_Message, c.m_Message) << int(c.m_Button) << " x" << int(c.m_Clicks);
    }
}

// Button events carry neither modifiers nor the other buttons, so the earlier events in this test
// supply them. A press includes its own button in the mask, and a release leaves it out: after the
// left button goes up, the right button and Ctrl remain.
TEST_F(SdlMessageTranslatorTest, ButtonMessagesCarryHeldButtonsModifiersAndSignedPoints)
{
    Feed(Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL));
    Feed(Button(true, SDL_BUTTON_LEFT, 1, -3, -40));
    Feed(Button(true, SDL_BUTTON_RIGHT, 1, 5, 6));
    Feed(Button(false, SDL_BUTTON_LEFT, 1, 5, 6));
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(m_Queue[1].m_WParam, MK_LBUTTON | MK_CONTROL);
    // Coordinates are packed as 16-bit halves and must be sign-extended when read: -3 is stored as
    // 0xFFFD, not as a large positive number.
    EXPECT_EQ(GetXParam(m_Queue[1].m_LParam), -3);
    EXPECT_EQ(GetYParam(m_Queue[1].m_LParam), -40);
    EXPECT_EQ(m_Queue[2].m_WParam, MK_LBUTTON | MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(m_Queue[3].m_WParam, MK_RBUTTON | MK_CONTROL);
}

// A run of motions keeps one WM_SETCURSOR and one WM_MOUSEMOVE, updated to the newest position and
// time. This stops fast mouse movement from flooding the queue.
TEST_F(SdlMessageTranslatorTest, ConsecutiveMotionsCollapseIntoTheLast)
{
    for (int i = 0; i < 100; ++i)
        Feed(Motion(i, -i, 1000 + i));
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_SETCURSOR, WM_MOUSEMOVE}));
    // The low word is the hit-test result and the high word is the mouse message that caused the
    // cursor request.
    EXPECT_EQ(m_Queue[0].m_LParam, MakeLong(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetXParam(m_Queue[1].m_LParam), 99);
    EXPECT_EQ(GetYParam(m_Queue[1].m_LParam), -99);
    // The last of the hundred events has time 1000 + 99.
    EXPECT_EQ(m_Queue[1].m_Time, 1099u);

    // A click between two motions must stop the merging, or the click would appear to happen after
    // a move that followed it.
    Feed(Button(true, SDL_BUTTON_LEFT, 1));
    Feed(Motion(1, 2));
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_SETCURSOR,
                                                 WM_MOUSEMOVE}));
}

// One notch is 120 units, so -0.5 gives -60 and 2.25 gives 270. A flipped direction reverses the
// sign.
TEST_F(SdlMessageTranslatorTest, WheelGivesScaledDeltaAtTheScreenPoint)
{
    struct CCase
    {
        float m_PreciseY;
        uint32_t m_Direction;
        int m_Delta;
    };
    const CCase cases[] = {
        {1.0f, SDL_MOUSEWHEEL_NORMAL, 120},
        {-0.5f, SDL_MOUSEWHEEL_NORMAL, -60},
        {1.0f, SDL_MOUSEWHEEL_FLIPPED, -120},
        {2.25f, SDL_MOUSEWHEEL_NORMAL, 270},
    };
    for (const CCase& c : cases)
    {
        m_Queue.clear();
        Feed(Wheel(c.m_PreciseY, c.m_Direction));
        ASSERT_EQ(m_Queue.size(), 1u);
        EXPECT_EQ(m_Queue[0].m_Message, WM_MOUSEWHEEL);
        // The delta sits in the high word as a signed value. Without the cast, -60 would read as
        // 65476.
        EXPECT_EQ(static_cast<int16_t>(HiWord(m_Queue[0].m_WParam)), c.m_Delta) << c.m_PreciseY;
        // The point is in screen coordinates: 5 + 100 and 6 + 50.
        EXPECT_EQ(GetXParam(m_Queue[0].m_LParam), 105);
        EXPECT_EQ(GetYParam(m_Queue[0].m_LParam), 56);
    }
}

} // namespace
} // namespace vx::platform
