/*
 * Feeds window messages to the input manager on a fake host and checks what its root widget, the
 * gesture recognizers, the cursor and the mouse capture get out of them. Client points pass
 * through the host's mapping, the bar offset and then the scale, before they reach the root.
 * Pointer events and gestures are delivered in two passes, logged as "hit" and "listener", while
 * keys get one. Roots change only in Update, so a new root receives nothing before that call.
 */
#include "InputFixture.h"

#include "vx/gui/gestures/DragGestureRecognizer.h"
#include "vx/gui/gestures/GestureRecognizers.h"
#include "vx/gui/gestures/TapGestureRecognizer.h"

#include <memory>

namespace vx::test
{
namespace
{

using namespace vx::core;
using namespace vx::app;
using vx::platform::win32::MakeLong;

using Lines = std::vector<std::string>;

using inputManager = InputFixture;

// A virtual screen of 1664 x 1080 centred in a 1920 x 1080 back buffer.
constexpr float kBarWidth = 128.0f;
// With this width each side bar takes (1920 - 1664) / 2 = 128 pixels.
constexpr int kBufferWidth = 1920;
constexpr int kBufferHeight = 1080;

struct CDeliveryCase
{
    // Also becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* m_Name;
    uint32_t m_Message;
    uint32_t m_WParam;
    uint32_t m_LParam;
    Lines m_Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CDeliveryCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const CDeliveryCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class inputDelivery : public InputFixture, public ::testing::WithParamInterface<CDeliveryCase>
{
protected:
    // A mapping without offset lets points arrive at the root as they were sent.
    inputDelivery() { m_Host.SetMapping(kBufferWidth, kBufferHeight, 0, 0); }
};

TEST_P(inputDelivery, ReachesTheRootOncePerKeyAndTwicePerPointerEvent)
{
    const CDeliveryCase& c = GetParam();
    m_Root->m_Answer = true; // a taken hit-tested pass still gets its listener pass
    Send(c.m_Message, c.m_WParam, c.m_LParam);
    EXPECT_EQ(m_Log, c.m_Expected);
}

// Pointer lines give the point, the button (0 left, 1 right, 2 middle) and the modifiers (1 Shift,
// 2 Ctrl, 3 both). F5 becomes 10019 and Escape 10014, 'A' stays 65, and the comma becomes 0 but is
// still delivered. Coordinates are signed 16-bit halves, hence -6 and not 65530. A double click of
// the right or middle button arrives as an ordinary press; the left one has its own event. The
// wheel reports 240 / 120 = 2 steps.
INSTANTIATE_TEST_SUITE_P(
    Messages, inputDelivery,
    ::testing::Values(
        CDeliveryCase{"KeyDown", WM_KEYDOWN, VK_F1 + 4, 0x3F0001, {"KeyDown 10019 0 4128769 hit"}},
        CDeliveryCase{"SysKeyDown", WM_SYSKEYDOWN, 'A', 7, {"KeyDown 65 0 7 hit"}},
        CDeliveryCase{"KeyUp", WM_KEYUP, VK_OEM_COMMA, 9, {"KeyUp 0 0 9 hit"}},
        CDeliveryCase{"SysKeyUp", WM_SYSKEYUP, VK_ESCAPE, 9, {"KeyUp 10014 0 9 hit"}},
        CDeliveryCase{"Char", WM_CHAR, 0x44F, 3, {"Char 1103 0 3 hit"}},
        CDeliveryCase{"LeftDown",
                      WM_LBUTTONDOWN,
                      MK_SHIFT,
                      MakeLong(5, -6),
                      {"Down (5,-6) 0 1 hit", "Down (5,-6) 0 1 listener"}},
        CDeliveryCase{"LeftUp",
                      WM_LBUTTONUP,
                      MK_CONTROL,
                      MakeLong(5, 6),
                      {"Up (5,6) 0 2 hit", "Up (5,6) 0 2 listener"}},
        CDeliveryCase{"LeftDoubleClick",
                      WM_LBUTTONDBLCLK,
                      0,
                      MakeLong(5, 6),
                      {"DoubleClick (5,6) 0 hit", "DoubleClick (5,6) 0 listener"}},
        CDeliveryCase{"RightDown",
                      WM_RBUTTONDOWN,
                      0,
                      MakeLong(1, 2),
                      {"Down (1,2) 1 0 hit", "Down (1,2) 1 0 listener"}},
        CDeliveryCase{"RightDoubleClick",
                      WM_RBUTTONDBLCLK,
                      0,
                      MakeLong(1, 2),
                      {"Down (1,2) 1 0 hit", "Down (1,2) 1 0 listener"}},
        CDeliveryCase{
            "RightUp", WM_RBUTTONUP, 0, MakeLong(1, 2), {"Up (1,2) 1 0 hit", "Up (1,2) 1 0 listener"}},
        CDeliveryCase{"MiddleDown",
                      WM_MBUTTONDOWN,
                      0,
                      MakeLong(1, 2),
                      {"Down (1,2) 2 0 hit", "Down (1,2) 2 0 listener"}},
        CDeliveryCase{"MiddleDoubleClick",
                      WM_MBUTTONDBLCLK,
                      0,
                      MakeLong(1, 2),
                      {"Down (1,2) 2 0 hit", "Down (1,2) 2 0 listener"}},
        CDeliveryCase{
            "MiddleUp", WM_MBUTTONUP, 0, MakeLong(1, 2), {"Up (1,2) 2 0 hit", "Up (1,2) 2 0 listener"}},
        CDeliveryCase{"Move",
                      WM_MOUSEMOVE,
                      MK_SHIFT | MK_CONTROL,
                      MakeLong(7, 8),
                      {"Move (7,8) 3 hit", "Move (7,8) 3 listener"}},
        CDeliveryCase{"Wheel",
                      WM_MOUSEWHEEL,
                      MakeLong(MK_SHIFT, 240),
                      MakeLong(7, 8),
                      {"Wheel (7,8) 2 1 hit", "Wheel (7,8) 2 1 listener"}},
        CDeliveryCase{"Unknown", WM_PAINT, 1, 2, {}}),
    [](const ::testing::TestParamInfo<CDeliveryCase>& info) { return std::string(info.param.m_Name); });

// The root's flags have to be looked at again between the two passes, because the first may detach
// it.
TEST_F(inputManager, RootThatDetachesItselfInTheFirstPassGetsNoSecondCall)
{
    m_Root->m_DetachOnFirstPass = true;
    Send(WM_LBUTTONDOWN, 0, MakeLong(1, 1));
    EXPECT_EQ(m_Log, Lines{"Down (1,1) 0 0 hit"});
}

// The block covers gestures as well as messages, since OnTap and OnDrag can be called without any
// message.
TEST_F(inputManager, DisabledOrDetachedRootGetsNothing)
{
    for (const uint32_t flag : {gui::CBaseWidget::FlagDisabled, gui::CBaseWidget::FlagDetached})
    {
        m_Root->m_Flags = flag;
        Send(WM_KEYDOWN, 'A');
        Send(WM_LBUTTONDOWN, 0, MakeLong(1, 1));
        m_Input.OnTap({1, 1});
        m_Input.OnDrag({1, 1}, 2.0f, 1);
    }
    EXPECT_TRUE(m_Log.empty());
}

// The point maps to ((138 - 128) / 0.5, 20 / 0.5) = (20, 40). The other two drag values pass
// through unchanged.
TEST_F(inputManager, GesturesAreDeliveredTwiceAtTheRootPoint)
{
    m_Host.SetMapping(kBufferWidth, kBufferHeight, kBarWidth, 0, 0.5f, 0.5f);
    m_Input.OnTap({138, 20});
    m_Input.OnDrag({138, 20}, 3.0f, 2);
    EXPECT_EQ(m_Log, (Lines{"Tap (20,40) hit", "Tap (20,40) listener", "Drag (20,40) 3 2 hit",
                            "Drag (20,40) 3 2 listener"}));
}

// The press yields the drag line ending in 1. On the release the tap recognizer, added first,
// reports ahead of the drag recognizer's closing line ending in 3, so the order of adding shows in
// the log. The release at (139, 21) maps to ((139 - 128) / 0.5, 21 / 0.5) = (22, 42).
TEST_F(inputManager, RecognizedGesturesReachTheRootThroughTheManager)
{
    m_Host.SetMapping(kBufferWidth, kBufferHeight, kBarWidth, 0, 0.5f, 0.5f);
    gui::gestures::CGestureRecognizers& recognizers = m_Input.GetGestureRecognizers();
    recognizers.Add(std::make_shared<gui::gestures::CTapGestureRecognizer>(), nullptr);
    recognizers.Add(std::make_shared<gui::gestures::CDragGestureRecognizer>(), nullptr);
    Send(WM_LBUTTONDOWN, 0, MakeLong(138, 20));
    Send(WM_LBUTTONUP, 0, MakeLong(139, 21));
    // Leaves out the Down and Up lines the same messages produce; rfind with position 0 tests for
    // a prefix.
    const auto gestures = [&]
    {
        Lines found;
        for (const std::string& line : m_Log)
            if (line.rfind("Tap", 0) == 0 || line.rfind("Drag", 0) == 0)
                found.push_back(line);
        return found;
    };
    EXPECT_EQ(gestures(), (Lines{"Drag (20,40) 0 1 hit", "Drag (20,40) 0 1 listener", "Tap (20,40) hit",
                                 "Tap (20,40) listener", "Drag (22,42) 0 3 hit", "Drag (22,42) 0 3 listener"}));
}

TEST_F(inputManager, ClientToRootAppliesOffsetScaleAndRootTransform)
{
    // The fraction of the offset is cut before the subtraction. Using 128.7 would give (229 -
    // 128.7) / 0.5 = 200 after truncation and a local x of 95 instead of 96.
    m_Host.SetMapping(kBufferWidth, kBufferHeight, 128.7f, 10.0f, 0.5f, 0.25f);
    m_Root->m_Position = {10.0f, 20.0f};
    m_Root->m_Transform.SetScale(2.0f, 2.0f);
    // virtual (int((229 - 128) / 0.5), int((40 - 10) / 0.25)) = (202, 120); local ((202-10)/2, (120-20)/2)
    EXPECT_EQ(m_Input.ClientToRoot({229, 40}), (CPoint{96, 50}));

    // Without a root the client point comes back untouched; even the bar offset and the scale are
    // skipped.
    m_Input.Reset();
    EXPECT_EQ(m_Input.ClientToRoot({229, 40}), (CPoint{229, 40}));
}

// Presses are counted across buttons. Capture is taken when the count leaves 0 and given back when
// it returns there, so releasing the left button while the right is held changes nothing.
TEST_F(inputManager, TwoButtonsHeldTakeOneCaptureAndReleaseItWithTheLast)
{
    Send(WM_LBUTTONDOWN);
    Send(WM_RBUTTONDOWN);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(Shell().m_CaptureCalls, std::vector<bool>{true});
    Send(WM_RBUTTONUP);
    EXPECT_EQ(Shell().m_CaptureCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_Input.GetCaptureCount(), 0);
}

// Windows sends the double click in place of the second press. If it were not counted, the release
// after it would have no press to match, and the count would no longer agree with the buttons
// held.
TEST_F(inputManager, MiddleDoubleClickCountsItsPressSoCaptureWorksAgain)
{
    for (const uint32_t message : {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP})
        Send(message);
    EXPECT_EQ(m_Input.GetCaptureCount(), 0);
    EXPECT_EQ(Shell().m_CaptureCalls, (std::vector<bool>{true, false, true, false}));

    Send(WM_LBUTTONUP); // a stray release
    EXPECT_EQ(m_Input.GetCaptureCount(), 0);
    // Had the stray release taken the count to -1, this press would only bring it back to 0 and
    // not to 1.
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(Shell().m_CaptureCalls.back(), true);
    EXPECT_EQ(Shell().m_CaptureCalls.size(), 5u);
}

// Wheel messages carry screen coordinates, unlike the other pointer messages, so the window origin
// is taken off: (300 - 100, 250 - 50) = (200, 200). A delta of 100 is less than one step of 120
// and gives 0, but the event is still delivered.
TEST_F(inputManager, WheelStepsTruncateTowardZeroAtTheClientPointOfTheScreenPoint)
{
    Shell().m_WindowOrigin = {100, 50};
    for (const int delta : {240, -120, 100})
        Send(WM_MOUSEWHEEL, MakeLong(0, delta), MakeLong(300, 250));
    EXPECT_EQ(m_Log, (Lines{"Wheel (200,200) 2 0 hit", "Wheel (200,200) 2 0 listener",
                            "Wheel (200,200) -1 0 hit", "Wheel (200,200) -1 0 listener",
                            "Wheel (200,200) 0 0 hit", "Wheel (200,200) 0 0 listener"}));
}

class inputFullScreenMove : public InputFixture
{
protected:
    inputFullScreenMove()
    {
        m_Host.m_Renderer.m_IsFullscreen = true;
        m_Host.SetMapping(kBufferWidth, kBufferHeight, kBarWidth, 0);
        Shell().m_WindowOrigin = {1920, 0}; // a second monitor
    }
};

// The target is in screen coordinates, so the window origin of the second monitor is added to the
// bar's edge. The y value is kept because only x lies outside.
TEST_F(inputFullScreenMove, OverTheBarWarpsToTheEdgeAndDeliversNothing)
{
    Send(WM_MOUSEMOVE, 0, MakeLong(50, 300));
    EXPECT_EQ(Shell().m_CursorPos, (CPoint{1920 + 128, 300}));
    EXPECT_TRUE(m_Log.empty());
}

// The far edge counts as inside: 128 + 1664 maps to 1664, one past the last column. A cursor
// position still at (-1, -1) means that no warp happened.
TEST_F(inputFullScreenMove, InsideAndOnTheFarEdgeIsDelivered)
{
    Send(WM_MOUSEMOVE, 0, MakeLong(200, 300));
    Send(WM_MOUSEMOVE, 0, MakeLong(128 + 1664, 300));
    EXPECT_EQ(m_Log, (Lines{"Move (72,300) 0 hit", "Move (72,300) 0 listener", "Move (1664,300) 0 hit",
                            "Move (1664,300) 0 listener"}));
    EXPECT_EQ(Shell().m_CursorPos, (CPoint{-1, -1}));
}

// The edge at 127.5 makes the cursor warp to 128, and the move that follows at 128 must count as
// inside. A target cut to 127 would still lie before 127.5 and warp again without end.
TEST_F(inputFullScreenMove, WarpedPointOfAFractionalOffsetIsDeliveredWhenItComesBack)
{
    m_Host.SetMapping(kBufferWidth, kBufferHeight, 127.5f, 0);
    Shell().m_WindowOrigin = {0, 0};
    Send(WM_MOUSEMOVE, 0, MakeLong(50, 300));
    ASSERT_EQ(Shell().m_CursorPos, (CPoint{128, 300}));
    // Back to the untouched value, so that a second warp would show.
    Shell().m_CursorPos = {-1, -1};

    Send(WM_MOUSEMOVE, 0, MakeLong(128, 300));
    EXPECT_EQ(Shell().m_CursorPos, (CPoint{-1, -1}));
    EXPECT_EQ(m_Log.size(), 2u);
}

// In a window the pointer is left free to cross the bar. The point is moved to the edge at 128
// instead, which the root sees as x = 0.
TEST_F(inputFullScreenMove, WindowedModeClampsButNeverWarps)
{
    m_Host.m_Renderer.m_IsFullscreen = false;
    Send(WM_MOUSEMOVE, 0, MakeLong(50, 300));
    EXPECT_EQ(Shell().m_CursorPos, (CPoint{-1, -1}));
    EXPECT_EQ(m_Log, (Lines{"Move (0,300) 0 hit", "Move (0,300) 0 listener"}));
}

// Logs what the input manager feeds it.
class CRecordingRecognizer final : public gui::gestures::CBaseGestureRecognizer
{
public:
    explicit CRecordingRecognizer(Lines& log) : CBaseGestureRecognizer("recording", 0), m_Log(log) {}
    void TouchesBegan(const Points& points, int32_t time) override { Record("began", points, time); }
    void TouchesMoved(const Points& points, int32_t time) override { Record("moved", points, time); }
    void TouchesEnded(const Points& points, int32_t time) override { Record("ended", points, time); }
    void Update() override { m_Log.push_back("update"); }

private:
    // Builds lines such as "began (200,10) @4321", one for each call however many points it
    // brings.
    void Record(const char* what, const Points& points, int32_t time)
    {
        std::string line = what;
        for (const core::CPoint& p : points)
            line += " (" + std::to_string(p.m_X) + "," + std::to_string(p.m_Y) + ")";
        m_Log.push_back(line + " @" + std::to_string(time));
    }
    Lines& m_Log;
};

class inputMoveAndGestures : public InputFixture
{
protected:
    inputMoveAndGestures()
    {
        m_Host.SetMapping(kBufferWidth, kBufferHeight, kBarWidth, 0);
        m_Input.GetGestureRecognizers().Add(std::make_shared<CRecordingRecognizer>(m_Touches), &Shell());
        // Recognizers get their time from the shell's last message, so this value appears in every
        // touch line.
        Shell().m_LastMessageTime = 4321;
    }
    // The recognizer held by m_Input keeps a reference to this list. m_Input is a base member and
    // is destroyed later, so the recognizer must not log from its destructor.
    Lines m_Touches;
};

// Three steps have to keep their order: the move first puts the pointer cursor in place of the
// text cursor, then the hit-tested pass may choose another, and only then is the choice handed to
// the shell. Applying it earlier would show the hand one move late.
TEST_F(inputMoveAndGestures, HoveredWidgetChoosesTheCursorAfterTheFallbackAndBeforeItIsApplied)
{
    gui::CCursorManager& cursors = m_Host.m_Cursors;
    cursors.SetCurrentCursor(gui::CCursorManager::CursorText);
    m_Root->m_OnCall = [&]
    {
        // The root logs before it calls back, so the size is 1 in the first pass and 2 in the
        // listener pass.
        if (m_Log.size() > 1)
            return; // the hit-tested pass chooses
        EXPECT_EQ(cursors.GetCurrentCursor(), gui::CCursorManager::CursorPointer);
        cursors.SetCurrentCursor(gui::CCursorManager::CursorHand);
    };
    Send(WM_MOUSEMOVE, 0, MakeLong(200, 300));
    EXPECT_EQ(Shell().GetCursorDescription().m_SystemCursor, IDC_HAND);
    EXPECT_EQ(cursors.GetPointer(), (CPoint{72, 300}));
}

// The hourglass is exempt from the fallback to the pointer cursor; otherwise the first move would
// end the wait display.
TEST_F(inputMoveAndGestures, HourglassSurvivesMoves)
{
    m_Host.m_Cursors.SetCurrentCursor(gui::CCursorManager::CursorHourglass);
    Send(WM_MOUSEMOVE, 0, MakeLong(200, 300));
    EXPECT_EQ(Shell().GetCursorDescription().m_SystemCursor, IDC_WAIT);
}

// Recognizers see client points, not virtual ones: the move at 50 arrives as 128, the bar's edge,
// where the root would see 0. A left double click counts as a new touch, while the other buttons
// never reach the recognizers.
TEST_F(inputMoveAndGestures, RecognizersGetClientPointsOfLeftPressesReleasesAndEveryMove)
{
    Send(WM_MOUSEMOVE, 0, MakeLong(50, 300)); // clamped to the bar's edge
    Send(WM_LBUTTONDOWN, 0, MakeLong(200, 10));
    Send(WM_LBUTTONUP, 0, MakeLong(201, 11));
    Send(WM_LBUTTONDBLCLK, 0, MakeLong(202, 12));
    for (const uint32_t message :
         {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_RBUTTONDBLCLK})
        Send(message, 0, MakeLong(1, 1));
    m_Input.Update();
    EXPECT_EQ(m_Touches, (Lines{"moved (128,300) @4321", "began (200,10) @4321", "ended (201,11) @4321",
                                "began (202,12) @4321", "update"}));
}

// A manager with no root yet, so the cases see the very first takeover. The log stands before the
// manager and therefore outlives the widgets that write to it while the manager lets them go.
class inputRoots : public ::testing::Test
{
protected:
    Lines m_Log;
    CFakeInputHost m_Host;
    CInputManager m_Input{m_Host};
};

// SetRootWidget only queues B, and A stays current until Update. That update closes A without
// updating it again, then opens B and updates it in the same step.
TEST_F(inputRoots, OldRootClosesBeforeTheNewOneOpensAtTheNextUpdate)
{
    misc::CPtr<CRecordingWidget> a = new CRecordingWidget(m_Log, "A");
    misc::CPtr<CRecordingWidget> b = new CRecordingWidget(m_Log, "B");
    m_Input.SetRootWidget(a);
    m_Input.Update();
    m_Input.SetRootWidget(b);
    EXPECT_EQ(m_Input.GetRootWidget().Get(), a.Get());
    m_Input.Update();
    EXPECT_EQ(m_Log, (Lines{"A Open", "A OnUpdate", "A Close", "B Open", "B OnUpdate"}));
    EXPECT_EQ(m_Input.GetRootWidget().Get(), b.Get());
    EXPECT_FALSE(m_Input.GetNextRootWidget());
}

TEST_F(inputRoots, NullRootCancelsAPendingOne)
{
    misc::CPtr<CRecordingWidget> a = new CRecordingWidget(m_Log, "A");
    m_Input.SetRootWidget(a);
    m_Input.SetRootWidget(nullptr);
    m_Input.Update();
    EXPECT_FALSE(m_Input.GetRootWidget());
    EXPECT_TRUE(m_Log.empty());
}

// A disabled root stays in place and just misses its updates, so a single OnUpdate is logged. A
// detached one is dropped without a Close call, and the reference count of 1 shows that only the
// test still holds it.
TEST_F(inputRoots, DetachedRootIsReleasedAndDisabledRootNotUpdated)
{
    misc::CPtr<CRecordingWidget> a = new CRecordingWidget(m_Log, "A");
    m_Input.SetRootWidget(a);
    m_Input.Update();
    a->m_Flags = gui::CBaseWidget::FlagDisabled;
    m_Input.Update();
    EXPECT_EQ(m_Input.GetRootWidget().Get(), a.Get());
    a->m_Flags = gui::CBaseWidget::FlagDetached;
    m_Input.Update();
    EXPECT_FALSE(m_Input.GetRootWidget());
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(m_Log, (Lines{"A Open", "A OnUpdate"}));
}

// A is current and B is pending here, so the counts show that Reset lets go of the waiting root as
// well.
TEST_F(inputRoots, ResetReleasesBothRoots)
{
    misc::CPtr<CRecordingWidget> a = new CRecordingWidget(m_Log, "A");
    misc::CPtr<CRecordingWidget> b = new CRecordingWidget(m_Log, "B");
    m_Input.SetRootWidget(a);
    m_Input.Update();
    m_Input.SetRootWidget(b);
    m_Input.Reset();
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(b->GetRefCount(), 1u);
    EXPECT_FALSE(m_Input.GetRootWidget());
    EXPECT_FALSE(m_Input.GetNextRootWidget());
}

} // namespace
} // namespace vx::test
