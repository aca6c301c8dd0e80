#include "vx/app/Application.h"
#include "vx/app/StandaloneApplicationWindows.h"
#include "vx/core/FrameLimiter.h"
#include "vx/graphics/Renderer.h"

#include "support/PrivateDataHome.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

// Last: Xlib's macros (None, Bool) would break the headers above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace vx::app
{
namespace
{

// The resource profile, once the user data folder has been moved out of the user's home.
vx::IdString TestProfile()
{
    test::UsePrivateDataHome();
    return "Windows";
}

class CStepCountingApplication final : public CApplication
{
public:
    CStepCountingApplication() : CApplication(TestProfile()) {}
    // Counts update steps and ends the loop at the deadline.
    void OnFrame() override
    {
        ++m_Steps;
        if (std::chrono::steady_clock::now() >= m_Deadline)
            m_SystemIntegration->BreakLoop();
    }
    int m_Steps = 0;
    std::chrono::steady_clock::time_point m_Deadline = std::chrono::steady_clock::time_point::max();
};

// The real shell on an X server (Xvfb, 1920 x 1080, no window manager).
class ShellOnXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_App.m_SystemIntegration = &m_Shell;
        ASSERT_TRUE(m_Shell.Init());
        m_App.GetGraphics().SetSourceSize(m_App.GetRenderer(), 2732, 1536);
    }
    void TearDown() override { m_App.Shutdown(); }

    core::CRect Client()
    {
        core::CRect rect;
        m_Shell.GetClientRect(rect);
        return rect;
    }

    CStandaloneApplicationWindows m_Shell;
    CStepCountingApplication m_App;
};

TEST_F(ShellOnXvfbTest, WindowOpensAtTheFittedSizeAndSwitchesToFullScreenAndBack)
{
    int width = 2732, height = 1536;
    m_App.FitWindowSize(width, height);
    ASSERT_TRUE(m_App.ChangeVideoMode(false, false, 2732, 1536));
    EXPECT_EQ(Client().Width(), width);
    EXPECT_EQ(Client().Height(), height);
    EXPECT_LE(width, 1920);

    ASSERT_TRUE(m_App.ChangeVideoMode(true, false, 0, 0));
    EXPECT_TRUE(m_App.GetRenderer().m_IsFullscreen);
    EXPECT_EQ(m_App.GetRenderer().m_Width, 1920);
    EXPECT_EQ(m_App.GetRenderer().m_Height, 1080);

    ASSERT_TRUE(m_App.ChangeVideoMode(false, false, 1024, 768));
    EXPECT_FALSE(m_App.GetRenderer().m_IsFullscreen);
    EXPECT_EQ(Client().Width(), 1024);
    EXPECT_EQ(Client().Height(), 768);
}

// SDL lets a mapped full-screen window out of full screen through the window manager and waits for its
// answer; the shell unmaps the window first, so the unmapping is the first change the server reports.
TEST_F(ShellOnXvfbTest, AFullScreenWindowIsUnmappedBeforeItIsDestroyed)
{
    ASSERT_TRUE(m_App.ChangeVideoMode(true, false, 0, 0));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(SDL_GetWindowFromID(m_Shell.GetWindowId()), &info), SDL_TRUE);
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* watcher = XOpenDisplay(nullptr);
    ASSERT_NE(watcher, nullptr);
    XSelectInput(watcher, info.info.x11.window, PropertyChangeMask | StructureNotifyMask);
    XSync(watcher, False);

    m_Shell.DestroyWindow();

    XSync(watcher, False);
    std::vector<int> events;
    while (XPending(watcher) > 0)
    {
        XEvent event;
        XNextEvent(watcher, &event);
        events.push_back(event.type);
    }
    XCloseDisplay(watcher);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), UnmapNotify);
}

TEST_F(ShellOnXvfbTest, PushedCloseEndsTheLoop)
{
    ASSERT_TRUE(m_App.ChangeVideoMode(false, false, 640, 480));
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = m_Shell.GetWindowId();
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    m_Shell.Run();
    SUCCEED();
}

TEST_F(ShellOnXvfbTest, LoopIsPacedNearSixtyStepsPerSecond)
{
    ASSERT_TRUE(m_App.ChangeVideoMode(false, false, 640, 480));
    core::SetFrameLimit(60);
    const auto start = std::chrono::steady_clock::now();
    m_App.m_Steps = 0;
    m_App.m_Deadline = start + std::chrono::seconds(1);
    m_Shell.Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    core::SetFrameLimit(0);
    const double rate = m_App.m_Steps / seconds;
    EXPECT_GE(rate, 40.0);
    EXPECT_LE(rate, 70.0);
}

} // namespace
} // namespace vx::app
