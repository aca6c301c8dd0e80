/*
 * Runs an application built on fakes through video mode changes and window messages, then checks
 * what reached the fake shell, the renderer and the call log. The mode cases call ChangeVideoMode
 * or FitWindowSize directly and look at the window requested and the graphics calls made. The
 * message cases go in through Send, and their effect is read from the shell's counters and the
 * application's state. Minimising, deactivating and locking all lead to a paused root time group,
 * which belongs to a process-wide singleton rather than to the fixture.
 */
#include "ApplicationFixture.h"

#include "vx/app/InputManager.h"
#include "vx/app/InputReplay.h"
#include "vx/app/WindowMessages.h"
#include "vx/core/TimeSystem.h"

namespace vx::test
{
namespace
{

using namespace vx::core;
using namespace vx::app;

using ApplicationVideoMode = ApplicationFixture;

// A size of 0 x 0 asks for the desktop size. Otherwise the list is searched for the size, also
// with width and height swapped, so 1080 x 1920 is accepted because 1920 x 1080 is listed, and the
// requested orientation is kept. 1024 x 768 without 32-bit colour exists only as a 32-bit mode, so
// the depth gives way. 800 x 600 is not listed and falls to the last entry, 2560 x 1440; with no
// list at all the request goes through unchanged, depth included.
TEST_F(ApplicationVideoMode, FullScreenChoiceFollowsTheListedModes)
{
    struct CCase
    {
        const char* m_Name;
        std::vector<graphics::CDisplayMode> m_Modes;
        bool m_Is32Bit;
        int m_Width;
        int m_Height;
        CFakeSystemIntegration::CWindowRequest m_Expected;
    };
    const std::vector<graphics::CDisplayMode> modes = {
        {1024, 768, true}, {1920, 1080, true}, {2560, 1440, true}};
    const CCase cases[] = {
        {"desktop size", modes, false, 0, 0, {true, true, 1920, 1080}},
        {"portrait matches swapped", modes, true, 1080, 1920, {true, true, 1080, 1920}},
        {"other colour depth only", modes, false, 1024, 768, {true, true, 1024, 768}},
        {"unlisted uses the last", modes, false, 800, 600, {true, true, 2560, 1440}},
        {"empty list keeps the request", {}, false, 800, 600, {true, false, 800, 600}},
    };
    for (const CCase& c : cases)
    {
        Renderer().m_DisplayModes = c.m_Modes;
        // Each case has to start from a window, since the renderer still holds the full-screen
        // state of the case before. The request list is emptied for the same reason: index 0 below
        // must be this case's request.
        Renderer().m_IsFullscreen = false;
        m_Shell.m_WindowRequests.clear();
        m_App->ChangeVideoMode(true, c.m_Is32Bit, c.m_Width, c.m_Height);
        ASSERT_EQ(m_Shell.m_WindowRequests.size(), 1u) << c.m_Name;
        const auto& request = m_Shell.m_WindowRequests[0];
        EXPECT_EQ(request.m_Fullscreen, c.m_Expected.m_Fullscreen) << c.m_Name;
        EXPECT_EQ(request.m_Is32BitColor, c.m_Expected.m_Is32BitColor) << c.m_Name;
        EXPECT_EQ(request.m_Width, c.m_Expected.m_Width) << c.m_Name;
        EXPECT_EQ(request.m_Height, c.m_Expected.m_Height) << c.m_Name;
    }
}

// False from ChangeVideoMode does not by itself mean failure: repeating the current mode also
// returns false and skips InitGraphics. The log tells the two apart, because the repeat still
// writes all three lines, which is why each count is 2.
TEST_F(ApplicationVideoMode, ReportsAChangeOnceAndStoresTheMode)
{
    EXPECT_TRUE(m_App->ChangeVideoMode(true, true, 1920, 1080));
    EXPECT_TRUE(Renderer().m_IsFullscreen);
    EXPECT_EQ(Renderer().m_Width, 1920);
    EXPECT_EQ(CountCalls("InitGraphics"), 1u);
    m_Calls.clear();
    EXPECT_FALSE(m_App->ChangeVideoMode(true, true, 1920, 1080));
    EXPECT_EQ(CountCalls("InitGraphics"), 0u);
    EXPECT_EQ(m_Log.Count("app", misc::LogInfo, "change screen mode..."), 2u);
    EXPECT_EQ(m_Log.Count("app", misc::LogInfo, "screen mode changed"), 2u);
    EXPECT_EQ(m_Log.Count("app", misc::LogInfo, "change screen mode complete"), 2u);
}

// The device is reset for windowed use before the graphics are released and set up again. The
// taken-up display change is set by hand here to show that leaving full screen clears it.
TEST_F(ApplicationVideoMode, LeavingFullScreenResetsTheDeviceAndFitsTheWindow)
{
    m_App->ChangeVideoMode(true, true, 1920, 1080);
    Renderer().m_DisplayChangeTaken = true;
    m_Calls.clear();
    EXPECT_TRUE(m_App->ChangeVideoMode(false, false, 1024, 768));
    EXPECT_EQ(m_Calls, (CCallLog{"PrepareWindowedReset", "ReleaseGraphics", "InitGraphics"}));
    EXPECT_FALSE(Renderer().m_DisplayChangeTaken);
    EXPECT_FALSE(Renderer().m_IsFullscreen);
}

// Either step can fail, creating the window or setting up the graphics, and both must leave the
// application usable. It is minimised first, so a running state afterwards can only come from
// activity being worked out again on the failure path.
TEST_F(ApplicationVideoMode, FailureResumesTimeAndRecomputesActivity)
{
    struct CCase
    {
        bool m_CreateResult;
        bool m_InitResult;
    };
    for (const CCase c : {CCase{false, true}, CCase{true, false}})
    {
        m_Shell.m_CreateResult = c.m_CreateResult;
        m_Graphics->m_InitResult = c.m_InitResult;
        Send(WM_SIZE, SIZE_MINIMIZED);
        m_Log.Clear();
        // The bool adds 0 or 1, giving widths of 800 and 801, so the second request is not a
        // repeat of the first.
        EXPECT_FALSE(m_App->ChangeVideoMode(false, false, 800 + c.m_CreateResult, 600));
        EXPECT_FALSE(m_App->IsMinimised());
        EXPECT_TRUE(m_App->IsRunning());
        EXPECT_FALSE(CTimeSystem::Instance().GetRootGroup().IsPaused());
        EXPECT_EQ(m_Log.Count("app", misc::LogInfo, "screen mode changed"), 0u);
        EXPECT_EQ(m_Log.Count("app", misc::LogInfo, "change screen mode complete"), 1u);
    }
}

// A size that fits is only multiplied by the DPI scale: 800 x 600 at 1.5 becomes 1200 x 900. One
// that does not fit takes the proportions of the 2732 x 1536 source instead of its own. At 1.5,
// 1024 x 768 grows to 1536 x 1152, too high for the work area, and ends at height 959 with width
// 959 * 2732 / 1536 = 1705.7, cut to 1705. A work area smaller than the window frame still gives
// at least 1 x 1.
TEST_F(ApplicationVideoMode, WindowedSizeFitsTheWorkArea)
{
    struct CCase
    {
        const char* m_Name;
        float m_Dpi;
        CRect m_Work;
        int m_Width;
        int m_Height;
        int m_FitWidth;
        int m_FitHeight;
    };
    const CCase cases[] = {
        {"fits", 1.0f, {0, 0, 1920, 1040}, 1024, 768, 1024, 768},
        {"too big", 1.0f, {0, 0, 1920, 1040}, 2732, 1536, 1753, 986},
        {"dpi scales", 1.5f, {0, 0, 1920, 1040}, 800, 600, 1200, 900},
        {"dpi scales before the fit", 1.5f, {0, 0, 1920, 1040}, 1024, 768, 1705, 959},
        {"tiny work area", 1.0f, {0, 0, 10, 10}, 2732, 1536, 1, 1},
    };
    Renderer().m_SourceWidth = 2732;
    Renderer().m_SourceHeight = 1536;
    m_Shell.m_FrameWidth = 16;
    m_Shell.m_FrameHeight = 39;
    for (const CCase& c : cases)
    {
        m_Shell.m_DpiScale = c.m_Dpi;
        m_Shell.m_WorkArea = c.m_Work;
        int width = c.m_Width, height = c.m_Height;
        m_App->FitWindowSize(width, height);
        EXPECT_EQ(width, c.m_FitWidth) << c.m_Name;
        EXPECT_EQ(height, c.m_FitHeight) << c.m_Name;
    }
}

using ApplicationMessages = ApplicationFixture;

// The restore is posted as a system command rather than carried out inside the size message, and
// the maximise itself never gets default processing.
TEST_F(ApplicationMessages, MaximisingRestoresInstead)
{
    Send(WM_SIZE, SIZE_MAXIMIZED);
    EXPECT_EQ(m_Shell.m_Posted,
              (std::vector<CFakeSystemIntegration::CPosted>{{WM_SYSCOMMAND, SC_RESTORE, 0}}));
    EXPECT_EQ(m_Shell.m_DefaultProcessing, 0);
}

// Minimising and deactivating overlap, yet the sound must be paused a single time. It resumes with
// the restore, while the application is still deactivated, so the activation that follows must not
// add a second resume.
TEST_F(ApplicationMessages, SoundPausesOnceAndResumesOnce)
{
    Send(WM_SIZE, SIZE_MINIMIZED);
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(CountCalls("PauseAll(true)"), 1u);
    EXPECT_EQ(CountCalls("PauseMovies(true)"), 1u);
    Send(WM_SIZE, SIZE_RESTORED);
    EXPECT_EQ(CountCalls("PauseAll(false)"), 1u);
    Send(WM_ACTIVATEAPP, 1);
    EXPECT_EQ(CountCalls("PauseAll(false)"), 1u);
    EXPECT_EQ(CountCalls("PauseMovies(false)"), 1u);
    EXPECT_TRUE(m_App->IsRunning());
}

TEST_F(ApplicationMessages, StoppingReleasesCaptureAndShowsTheCursor)
{
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(m_App->IsRunning());
    EXPECT_EQ(m_Shell.m_CaptureCalls, (std::vector<bool>{false}));
    EXPECT_EQ(m_Shell.m_ShowCursorCalls, (std::vector<bool>{true}));
    EXPECT_EQ(m_Shell.m_ClipReleases, 1);
    EXPECT_TRUE(CTimeSystem::Instance().GetRootGroup().IsPaused());
    Send(WM_ACTIVATEAPP, 1);
    EXPECT_FALSE(CTimeSystem::Instance().GetRootGroup().IsPaused());
}

// Both session messages are answered with 0 and kept from default processing.
TEST_F(ApplicationMessages, WorkstationLockStopsAndUnlockResumes)
{
    EXPECT_EQ(Send(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK), 0);
    EXPECT_TRUE(m_App->IsLocked());
    EXPECT_FALSE(m_App->IsRunning());
    Send(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK);
    EXPECT_FALSE(m_App->IsLocked());
    EXPECT_TRUE(m_App->IsRunning());
    EXPECT_EQ(m_Shell.m_DefaultProcessing, 0);
}

// Unlike a minimised application, which sleeps instead of updating, a locked one goes through the
// whole update step. Time-driven work stands still because the root group is paused.
TEST_F(ApplicationMessages, LockedApplicationStillUpdatesWithTimePaused)
{
    Send(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK);
    m_Calls.clear();
    m_App->UpdateFrame();
    EXPECT_TRUE(m_Sleeps.empty());
    EXPECT_EQ(CountCalls("AudioUpdate"), 1u);
    EXPECT_TRUE(CTimeSystem::Instance().GetRootGroup().IsPaused());
}

TEST_F(ApplicationMessages, SystemKeyMenuIsSwallowedOtherCommandsAreNot)
{
    // Windows uses the low four bits of a system command for itself, so they have to be masked off
    // before comparing: (SC_KEYMENU | 3) & 0xFFF0 is SC_KEYMENU again. A plain comparison would
    // let this one through.
    Send(WM_SYSCOMMAND, SC_KEYMENU | 3);
    EXPECT_EQ(m_Shell.m_DefaultProcessing, 0);
    Send(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_EQ(m_Shell.m_DefaultProcessing, 1);
}

TEST_F(ApplicationMessages, QuitMessagesRequestTheLoopToEnd)
{
    // The wParam of 1 matters to WM_ENDSESSION, where a nonzero value says that the session really
    // is ending. All three messages also go on to default processing.
    for (const uint32_t message : {WM_CLOSE, WM_QUIT, WM_ENDSESSION})
        Send(message, 1);
    EXPECT_EQ(m_Shell.m_QuitRequests, 3);
    EXPECT_EQ(m_Shell.m_DefaultProcessing, 3);
}

TEST_F(ApplicationMessages, SetCursorAppliesTheCursorAndEndsInDefaultProcessing)
{
    EXPECT_EQ(Send(WM_SETCURSOR, 1, MakeLong(HTCLIENT, WM_MOUSEMOVE)),
              0); // its answer replaces the handler's 1
    EXPECT_EQ(m_Shell.m_DefaultProcessing, 1);
}

// While the replay is playing, a key press such as F1 stops it and is consumed. Without Alt the P
// is an ordinary key and goes to default processing, the only one of the three messages to do so.
// The replay is a singleton, so it has to be stopped again when the test ends.
TEST_F(ApplicationMessages, CtrlAltPTogglesTheInputReplay)
{
    m_Shell.m_KeysDown = {VK_CONTROL, VK_MENU};
    EXPECT_EQ(Send(WM_KEYDOWN, 'P'), 1);
    EXPECT_TRUE(CInputReplay::Instance().IsPlaying());
    EXPECT_EQ(Send(WM_KEYDOWN, VK_F1), 1);
    EXPECT_FALSE(CInputReplay::Instance().IsPlaying());

    m_Shell.m_KeysDown = {VK_CONTROL};
    Send(WM_KEYDOWN, 'P');
    EXPECT_FALSE(CInputReplay::Instance().IsPlaying());
    EXPECT_EQ(m_Shell.m_DefaultProcessing, 1);
}

// The deactivation after Shutdown leaves IsActive true, which shows that the handler no longer
// touches the application's state.
TEST_F(ApplicationMessages, AfterShutdownOnlyDefaultProcessingRuns)
{
    m_App->Shutdown();
    Send(WM_CLOSE);
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(m_Shell.m_QuitRequests, 0);
    EXPECT_TRUE(m_App->IsActive());
    EXPECT_EQ(m_Shell.m_DefaultProcessing, 2);
}

} // namespace
} // namespace vx::test
