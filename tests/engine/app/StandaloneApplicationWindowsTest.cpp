/*
 * Runs the shell and an application together, either by calling the window procedure directly or
 * by queueing SDL events and running the loop, and checks which messages reach the application's
 * handler. The application double records each message with the state of Ctrl at that moment and
 * passes each update step to a callback, which is how most tests end the loop. The shell is
 * attached and initialised before a video mode is set, and the window is open before events are
 * built, because they carry its id.
 */
#include "vx/app/StandaloneApplicationWindows.h"

#include "vx/app/Application.h"
#include "vx/app/WindowMessages.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/EditWidget.h"
#include "vx/gui/Window.h"

#include "platform/shell/SdlDisplay.h"

#include "support/GameXmlFolder.h"
#include "support/PrivateDataHome.h"
#include "support/ScopedLocale.h"
#include "support/gui/ProbeWidget.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace vx::app
{
namespace
{

// The resource profile, once the user data folder has been moved out of the user's home.
vx::IdString TestProfile()
{
    // Called for the argument of the base constructor, so the folder has moved before any
    // CApplication code runs.
    test::UsePrivateDataHome();
    return "Windows";
}

// Records what reaches the application's message handler and lets a test act at each update step.
class CRecordingApplication final : public CApplication
{
public:
    CRecordingApplication() : CApplication(TestProfile()) {}

    void OnWindowMessage() override
    {
        // Recorded before the base handler acts on the message. Both vectors grow together, so one
        // index describes one message in each.
        const CWindowMessage& record = m_SystemIntegration->GetCurrentMessage();
        m_Messages.push_back(record.m_Message);
        m_CtrlHeld.push_back(m_SystemIntegration->IsKeyDown(VK_CONTROL));
        CApplication::OnWindowMessage();
    }
    void OnFrame() override
    {
        if (m_OnFrame)
            m_OnFrame();
    }

    std::vector<uint32_t> m_Messages;
    std::vector<bool> m_CtrlHeld;
    std::function<void()> m_OnFrame;
};

// The real shell on SDL's dummy video driver.
class StandaloneApplicationWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler above reads the current message through this pointer, so it is set before
        // the shell can deliver anything.
        m_App.m_SystemIntegration = &m_Shell;
        ASSERT_TRUE(m_Shell.Init());
    }
    void TearDown() override { m_App.Shutdown(); }

    void OpenWindow(int width = 640, int height = 480)
    {
        // A fatal assertion here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(m_App.ChangeVideoMode(false, false, width, height));
        ASSERT_NE(m_Shell.GetWindowId(), 0u);
    }
    int32_t Proc(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0)
    {
        // Goes past the queue, so a test can check the returned value without running the loop.
        return m_Shell.WindowProc(m_Shell.GetWindowId(), message, wParam, lParam);
    }
    core::CPoint Origin()
    {
        // The client area's top left corner, turned into screen coordinates in place.
        core::CPoint origin = {0, 0};
        m_Shell.ClientToScreen(origin);
        return origin;
    }
    void PushEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = m_Shell.GetWindowId();
        // The modifiers are those in force with the event itself, so a release of Ctrl is built
        // with KMOD_NONE.
        event.key.keysym = {scancode, sym, mod, 0};
        return event;
    }
    // A press or release of the left button at a point of the window, the click count SDL gives it.
    SDL_Event LeftButton(bool down, uint8_t clicks, int x = 0, int y = 0)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = m_Shell.GetWindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    // Runs the loop until the given number of update steps has passed.
    void RunSteps(int steps)
    {
        // The callback holds this local by reference, so it is cleared again before the function
        // returns.
        int done = 0;
        m_App.m_OnFrame = [&]
        {
            if (++done == steps)
                m_Shell.BreakLoop();
        };
        m_Shell.Run();
        m_App.m_OnFrame = nullptr;
    }

    // Declared before the application, which holds a pointer to it, and so destroyed after it.
    CStandaloneApplicationWindows m_Shell;
    CRecordingApplication m_App;
};

// Has no SetUp: its test makes the single-instance check before Init, which the other fixture
// would already have run.
class StandaloneApplicationWindowsInstanceTest : public ::testing::Test
{
protected:
    // Entered before the application information is first read.
    test::CGameXmlFolder m_ProductFolder{R"(product="MeadowTest")"};
    CStandaloneApplicationWindows m_Shell;
    CRecordingApplication m_App;
};

TEST_F(StandaloneApplicationWindowsInstanceTest, SecondInstanceGivesWayAndTheFirstIsNotified)
{
    if (m_App.GetProductName() != u"MeadowTest")
        GTEST_SKIP() << "the application information was read before this test's game.xml";
    m_App.m_SystemIntegration = &m_Shell;
    ASSERT_TRUE(m_Shell.CheckSingleInstance());
    ASSERT_TRUE(m_Shell.Init());
    ASSERT_TRUE(m_App.ChangeVideoMode(false, false, 640, 480));

    // The second shell is never initialised: the check alone finds the first one and hands over to
    // it.
    CStandaloneApplicationWindows second;
    EXPECT_FALSE(second.CheckSingleInstance());
    EXPECT_TRUE(second.HandedOverToRunningInstance());

    // The notice comes in through the first shell's loop, so a few steps are allowed for it. The
    // check asks only that it is among the messages, since others may arrive too.
    int steps = 0;
    m_App.m_OnFrame = [&]
    {
        if (++steps == 5)
            m_Shell.BreakLoop();
    };
    m_Shell.Run();
    EXPECT_NE(std::find(m_App.m_Messages.begin(), m_App.m_Messages.end(), WM_VX_NOTIFY),
              m_App.m_Messages.end());
    m_App.Shutdown();
}

TEST(StandaloneApplicationWindowsPlacement, CentresTheFrameInTheWorkArea)
{
    // The area is given by its edges. The frame is 1030 by 797, and halves are taken separately in
    // whole numbers: 960 - 515 = 445 and 520 - 398 = 122, where halving the difference would give
    // 121. In the second case the centre is (740, 550), less 320 and 240.
    const core::CPoint position =
        CStandaloneApplicationWindows::CenteredFramePosition({0, 0, 1920, 1040}, 1024 + 6, 768 + 29);
    EXPECT_EQ(position, (core::CPoint{445, 122}));
    EXPECT_EQ(CStandaloneApplicationWindows::CenteredFramePosition({100, 50, 1380, 1050}, 640, 480),
              (core::CPoint{420, 310}));
}

TEST_F(StandaloneApplicationWindowsTest, AnswersPaintEraseAndSizeLimitsItself)
{
    OpenWindow();
    EXPECT_EQ(Proc(WM_ERASEBKGND), 1);
    EXPECT_EQ(Proc(WM_GETMINMAXINFO), 1);
    EXPECT_EQ(Proc(WM_PAINT), 0);
    // The three messages so far were answered by the shell alone. The cursor message below goes on
    // to the application and is the only one recorded.
    EXPECT_TRUE(m_App.m_Messages.empty());
    EXPECT_EQ(Proc(WM_SETCURSOR, 0, HTCLIENT), 0);
    EXPECT_EQ(m_App.m_Messages, (std::vector<uint32_t>{WM_SETCURSOR}));
}

TEST_F(StandaloneApplicationWindowsTest, DisplayChangeToTheRenderersOwnModeIsNotPending)
{
    OpenWindow();
    graphics::CRenderer& renderer = m_App.GetRenderer();
    // wParam is the colour depth in bits; lParam packs the width in the low word and the height in
    // the high word. A report equal to the renderer's own mode leaves nothing pending.
    EXPECT_EQ(Proc(WM_DISPLAYCHANGE, renderer.m_Is32BitColor ? 32 : 16,
                   MakeLong(renderer.m_Width, renderer.m_Height)),
              1);
    EXPECT_FALSE(renderer.m_DisplayChangePending);

    // One pixel of width is enough to make the mode a different one.
    EXPECT_EQ(Proc(WM_DISPLAYCHANGE, 32, MakeLong(renderer.m_Width + 1, renderer.m_Height)), 1);
    EXPECT_TRUE(renderer.m_DisplayChangePending);
    EXPECT_TRUE(renderer.m_PendingIs32BitColor);
    EXPECT_TRUE(m_App.m_Messages.empty());
}

TEST_F(StandaloneApplicationWindowsTest, SettingChangeIsPendingOnlyForAWindow)
{
    OpenWindow();
    graphics::CRenderer& renderer = m_App.GetRenderer();
    // The message carries no colour depth, so the pending depth is expected to match the
    // renderer's current one, set here to a known value.
    renderer.m_Is32BitColor = true;
    EXPECT_EQ(Proc(WM_SETTINGCHANGE), 1);
    EXPECT_TRUE(renderer.m_DisplayChangePending);
    EXPECT_TRUE(renderer.m_PendingIs32BitColor);

    // Cleared by hand, or the flag left by the first half would hide the result of the second.
    // Full screen is likewise only marked on the renderer, without a mode change.
    renderer.m_DisplayChangePending = false;
    renderer.m_IsFullscreen = true;
    EXPECT_EQ(Proc(WM_SETTINGCHANGE), 0);
    EXPECT_FALSE(renderer.m_DisplayChangePending);
    // A single entry also shows that the first message, sent while windowed, was not passed on.
    EXPECT_EQ(m_App.m_Messages, (std::vector<uint32_t>{WM_SETTINGCHANGE}));
}

TEST_F(StandaloneApplicationWindowsTest, MessagesForAnotherWindowGetOnlyDefaultProcessing)
{
    OpenWindow();
    // Neither 0 nor the next id is the shell's window. WM_CLOSE would be recorded if it got
    // through, as the quit test shows.
    EXPECT_EQ(m_Shell.WindowProc(0, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(m_Shell.WindowProc(m_Shell.GetWindowId() + 1, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(m_App.m_Messages.empty());
}

TEST_F(StandaloneApplicationWindowsTest, WindowedRestyleKeepsItsPlaceLeavingFullScreenCentres)
{
    OpenWindow(640, 480);
    const core::CPoint first = Origin();
    OpenWindow(800, 600);
    EXPECT_EQ(Origin(), first);

    // After full screen the window does not return to its earlier place: the next windowed mode is
    // centred in the work area.
    ASSERT_TRUE(m_App.ChangeVideoMode(true, true, 0, 0));
    EXPECT_TRUE(m_App.GetRenderer().m_IsFullscreen);
    OpenWindow(800, 600);
    const platform::CRect usable = platform::CSdlDisplay::GetWorkArea();
    // Half of 800 by 600 is taken from the middle of the area: in one of 1024 by 768 at (0, 0) the
    // origin is (112, 84).
    EXPECT_EQ(Origin(),
              (core::CPoint{usable.m_X + usable.m_Width / 2 - 400, usable.m_Y + usable.m_Height / 2 - 300}));
}

TEST_F(StandaloneApplicationWindowsTest, LoopTakesOneMessagePerPass)
{
    OpenWindow();
    for (int i = 0; i < 3; ++i)
        m_Shell.PostMessage(WM_SIZE, SIZE_RESTORED, 0);
    std::vector<size_t> handled;
    int steps = 0;
    m_App.m_OnFrame = [&]
    {
        // Counts the messages handled by each step. A loop that emptied its queue in one pass
        // would give 3, 3, 3.
        handled.push_back(m_App.m_Messages.size());
        if (++steps == 3)
            m_Shell.BreakLoop();
    };
    m_Shell.Run();
    EXPECT_EQ(handled, (std::vector<size_t>{1, 2, 3}));
}

TEST_F(StandaloneApplicationWindowsTest, KeyStateIsThatOfTheMessageBeingHandled)
{
    OpenWindow();
    // Pumping first brings the driver's waiting events into the queue, so that the flush drops
    // them too and only the three pushed below are recorded.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Pushing an event does not change SDL's own keyboard state, so the shell can learn of Ctrl
    // only from these events.
    PushEvent(Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL));
    PushEvent(LeftButton(true, 1));
    PushEvent(Key(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_NONE));
    RunSteps(3);
    ASSERT_EQ(m_App.m_Messages, (std::vector<uint32_t>{WM_KEYDOWN, WM_LBUTTONDOWN, WM_KEYUP}));
    // The release is already queued when the click is handled. The click must still see Ctrl down,
    // as it was at its place in the order.
    EXPECT_EQ(m_App.m_CtrlHeld, (std::vector<bool>{true, true, false}));
}

TEST_F(StandaloneApplicationWindowsTest, QuitEventEndsTheLoop)
{
    OpenWindow();
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    PushEvent(quit);
    // No step callback is set, so only the quit event can end this run.
    m_Shell.Run();
    EXPECT_EQ(m_App.m_Messages.back(), WM_CLOSE);
}

TEST_F(StandaloneApplicationWindowsTest, MaximisedWindowIsRestoredThroughTheQueue)
{
    OpenWindow();
    EXPECT_EQ(Proc(WM_SIZE, SIZE_MAXIMIZED), 0);
    // The restore is posted, not carried out inside the size message, so it takes a pass of the
    // loop to reach the handler.
    RunSteps(1);
    EXPECT_EQ(m_App.m_Messages, (std::vector<uint32_t>{WM_SIZE, WM_SYSCOMMAND}));
}

// Typing through the shell and the input manager into the focused field of the root window: committed
// text arrives as UTF-16 units, and each edit key acts once although the shell also sends its control
// character.
TEST_F(StandaloneApplicationWindowsTest, TypingReachesTheFocusedEditFieldOnce)
{
    const test::CScopedLocale lang("C");
    OpenWindow();
    const misc::CPtr<gui::CWindow> root = new gui::CWindow();
    const misc::CPtr<gui::CEditWidget> edit = new gui::CEditWidget();
    edit->SetSize(200.0f, 30.0f);
    root->AddChild(edit);
    root->SetFocus(edit.Get());
    m_App.SetRootWidget(root);
    RunSteps(1);
    // Drops what opening the window and the first step left behind, so the steps below are spent
    // on the events pushed here.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = m_Shell.GetWindowId();
    // C3 A9 is the UTF-8 form of U+00E9, so three bytes become two UTF-16 units. The literal is
    // split because "b" is a hex digit and would otherwise be read as part of the escape.
    std::strcpy(text.text.text, "\xC3\xA9" "b");
    PushEvent(text);
    RunSteps(2);
    EXPECT_EQ(edit->GetText(), u"\u00E9b");

    PushEvent(Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE));
    PushEvent(Key(false, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE));
    PushEvent(Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE));
    PushEvent(Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE));
    RunSteps(2);
    // Had Backspace acted for both the key and its control character, the field would be empty.
    // The cursor stands after the one character left.
    EXPECT_EQ(edit->GetText(), u"\u00E9");
    EXPECT_EQ(edit->GetCursor(), 1);
}

// Clicks through the shell and the input manager: SDL counts the second press of a double click as click
// 2, which the shell sends as a double click. A button takes it as another press; a check box ignores it.
TEST_F(StandaloneApplicationWindowsTest, ADoubleClickPressesAButtonTwiceAndTogglesACheckBoxOnce)
{
    OpenWindow();
    // Events of the child widgets reach the root, which writes them here with the sender's id.
    test::CProbeWidget::Log log;
    const misc::CPtr<test::CProbeWidget> root = new test::CProbeWidget(&log, "root");
    root->SetSize(640.0f, 480.0f);
    const misc::CPtr<gui::CButtonWidget> button = new gui::CButtonWidget();
    button->m_Id = core::InternKey(IdString("ok"));
    button->SetSize(200.0f, 100.0f);
    root->AddChild(button);
    const misc::CPtr<gui::CCheckboxWidget> box = new gui::CCheckboxWidget();
    box->m_Id = core::InternKey(IdString("box"));
    box->SetPosition(300.0f, 0.0f);
    box->SetSize(200.0f, 100.0f);
    root->AddChild(box);
    m_App.SetRootWidget(root);
    RunSteps(1);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // The middle of each widget in the window's pixels, through the renderer's mapping of the virtual
    // screen.
    const graphics::CRenderer& renderer = m_App.GetRenderer();
    // Both widgets are 100 high from the top, so they share this middle. With a scale of 0.5 and
    // an offset of 10, 50 becomes pixel 35.
    const int y = static_cast<int>(50.0f * renderer.m_AspectK.Y + renderer.m_AspectOffset.Y);
    // The button spans 0 to 200 and the box 300 to 500 across.
    for (const float middle : {100.0f, 400.0f})
    {
        const int x = static_cast<int>(middle * renderer.m_AspectK.X + renderer.m_AspectOffset.X);
        for (const uint8_t clicks : {1, 2})
        {
            PushEvent(LeftButton(true, clicks, x, y));
            PushEvent(LeftButton(false, clicks, x, y));
        }
    }
    // Eight events were pushed, a press and a release for each click; twelve steps leave some to
    // spare.
    RunSteps(12);

    EXPECT_EQ(std::count(log.begin(), log.end(), "root Event pressed from ok"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "root Event check_changed from box"), 1);
    EXPECT_TRUE(box->IsChecked());
}

} // namespace
} // namespace vx::app
