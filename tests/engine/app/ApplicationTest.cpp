/*
 * Covers the application's life from construction through Init, the update and render steps, and
 * Shutdown. Fakes and test windows write into one shared call list, so the expected lists prove
 * the order across graphics, resources, audio and widgets. A root widget set with SetRootWidget is
 * only pending until the next UpdateFrame, which is why most rendering cases run an update first
 * and clear the list before the step they check. The application, the GUI host and the audio
 * manager are reached through globals, so an application must be destroyed before the next one is
 * made.
 */
#include "ApplicationFixture.h"

#include "support/TempDir.h"
#include "vxpack/PackWriter.h"

#include "vx/app/ApplicationGuiHost.h"
#include "vx/app/InputManager.h"
#include "vx/app/WindowMessages.h"
#include "vx/core/TimeSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vx::test
{
namespace
{

using namespace vx::core;
using namespace vx::app;

// Logs its drawing and updating into the same list as the fakes, so that its place among their
// calls can be checked. Two such windows write identical lines; a count shows how many were drawn,
// not which.
class CDrawCountingWindow final : public gui::CWindow
{
public:
    explicit CDrawCountingWindow(CCallLog& calls) : m_Calls(calls) {}
    void Render(graphics::CRenderer&) override { m_Calls.push_back("Draw"); }
    void OnUpdate() override { m_Calls.push_back("WidgetUpdate"); }

private:
    CCallLog& m_Calls;
};

// The inner scope ends the application's life so that the globals can be checked afterwards. The
// audio manager installed here is kept rather than replaced, but ownership passes to the
// application: the global is null again once it is destroyed.
TEST(ApplicationConstruction, CreatesServicesInOrderAndKeepsAnInstalledAudioManager)
{
    UsePrivateDataHome();
    CLogCapture log;
    CCallLog calls;
    auto* audio = new CCountingAudioManager(calls);
    g_AudioManager = audio;
    {
        CApplication app("Windows", std::make_unique<CRecordingAppGraphics>(calls),
                         std::make_unique<CRecordingAppResources>(calls));
        EXPECT_EQ(g_Application, &app);
        EXPECT_EQ(gui::GetGuiHost(), &CApplicationGuiHost::Instance());
        EXPECT_EQ(g_AudioManager, audio);
        EXPECT_EQ(calls, (CCallLog{"CreateResourceManager", "InitResourceManager Windows", "CreateFactories",
                                   "PrefetchMainPackage"}));
        EXPECT_EQ(log.Count("app", misc::LogInfo, "app created"), 1u);
    }
    EXPECT_EQ(g_Application, nullptr);
    EXPECT_EQ(gui::GetGuiHost(), nullptr);
    EXPECT_EQ(g_AudioManager, nullptr);
    EXPECT_EQ(log.Count("app", misc::LogInfo, "app destroyed"), 1u);
}

// Runs the test in a fresh working folder holding a "game.pack" with one packed package.
class ApplicationWithGamePack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UsePrivateDataHome();
        namespace fs = std::filesystem;
        fs::create_directories(m_Temp.Path() / "src");
        fs::create_directories(m_Temp.Path() / "work");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the pack writer reads it.
        std::ofstream(m_Temp.Path() / "src" / "main.pkg", std::ios::binary) << "package bytes";
        tools::CPackWriter writer;
        // A fatal failure in SetUp makes the test body be skipped.
        ASSERT_TRUE(writer.Build(m_Temp.Path() / "src", m_Temp.Path() / "work" / "game.pack"))
            << writer.GetError();
        m_OldFolder = fs::current_path();
        // The application is given no path to the pack and finds it through the working folder, so
        // the switch must come before it is constructed.
        fs::current_path(m_Temp.Path() / "work");
    }
    // Runs before m_Temp is destroyed, so the process has left the temporary folder by then.
    void TearDown() override { std::filesystem::current_path(m_OldFolder); }

    CTempDir m_Temp;
    std::filesystem::path m_OldFolder;
};

// Registering sits after the factories and before the prefetch. On the way down the package stays
// registered until UnloadAll has run. The list is cleared while the application is alive, so the
// second check sees the destructor's calls alone.
TEST_F(ApplicationWithGamePack, RegistersItsPackagesAndUnregistersThemBetweenUnloadAndFactories)
{
    CCallLog calls;
    {
        CApplication app("Windows", std::make_unique<CRecordingAppGraphics>(calls),
                         std::make_unique<CRecordingAppResources>(calls));
        EXPECT_EQ(calls, (CCallLog{"CreateResourceManager", "InitResourceManager Windows", "CreateFactories",
                                   "RegisterPackage", "PrefetchMainPackage"}));
        calls.clear();
    }
    EXPECT_EQ(calls, (CCallLog{"ReleaseGraphics", "ReleaseMainPackage", "UnloadAll", "UnregisterPackage",
                               "DeleteFactories", "DeleteResourceManager"}));
}

TEST(ApplicationConstruction, CreatesAnAudioManagerWhenNoneExists)
{
    UsePrivateDataHome();
    // Holds only if no earlier application left its audio manager behind, which is why destruction
    // has to null the global.
    ASSERT_EQ(g_AudioManager, nullptr);
    CApplication app("Windows");
    ASSERT_NE(g_AudioManager, nullptr);
    EXPECT_EQ(g_AudioManager->GetMasterVolume(), 100.0f);
    EXPECT_NE(CTimeSystem::Instance().FindGroup("BaseAudioManager"), nullptr);
}

// Shutdown is called twice and then once more through the destructor, and the log counts are taken
// after that. Every release and both log lines must still appear a single time. The resources
// outlive the graphics and the audio manager, and the factories go only after everything has been
// unloaded.
TEST_F(ApplicationFixture, ShutdownReleasesInOrderAndRunsOnce)
{
    m_App->Shutdown();
    m_App->Shutdown();
    EXPECT_EQ(m_Calls, (CCallLog{"ReleaseGraphics", "~AudioManager", "ReleaseMainPackage", "UnloadAll",
                                 "DeleteFactories", "DeleteResourceManager"}));
    EXPECT_EQ(m_Shell.m_Calls, (std::vector<std::string>{"DestroyWindow"}));
    EXPECT_EQ(m_Shell.m_ClipReleases, 1);
    EXPECT_EQ(g_AudioManager, nullptr);
    m_App.reset();
    EXPECT_EQ(m_Log.Count("app", misc::LogDetail, "shutdown..."), 1u);
    EXPECT_EQ(m_Log.Count("app", misc::LogInfo, "shutdown complete..."), 1u);
}

TEST_F(ApplicationFixture, ShutdownDropsTheRootWidgets)
{
    misc::CPtr<gui::CWindow> root = new CDrawCountingWindow(m_Calls);
    m_App->SetRootWidget(root);
    m_App->UpdateFrame();
    m_App->SetRootWidget(new CDrawCountingWindow(m_Calls));
    // One reference is the test's and one the application's: the second root is still pending, so
    // the first has not been replaced. Shutdown has to drop both the current and the pending one.
    EXPECT_EQ(root->GetRefCount(), 2u);
    m_App->Shutdown();
    EXPECT_EQ(root->GetRefCount(), 1u);
    EXPECT_FALSE(m_App->GetRootWidget());
}

// The number holds the major version in the hundreds and the minor in the rest, without padding:
// 103 gives 103 / 100 = 1 and 103 % 100 = 3, so "1.3" and not "1.03". A full version text replaces
// the number, and a window title replaces product and version together.
TEST(ApplicationTitle, ProductAndVersionWhenNoWindowTitle)
{
    struct CCase
    {
        const char16_t* m_WindowTitle;
        const char16_t* m_FullVersion;
        int m_Version;
        const char16_t* m_Title;
    };
    const CCase cases[] = {
        {u"", u"", 5, u"Game 0.5"},
        {u"", u"", 103, u"Game 1.3"},
        {u"", u"", 250, u"Game 2.50"},
        {u"", u"1.0 beta", 250, u"Game 1.0 beta"},
        {u"Meadow Days", u"1.0 beta", 250, u"Meadow Days"},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(CApplication::ComposeTitle(c.m_WindowTitle, u"Game", c.m_FullVersion, c.m_Version),
                  c.m_Title);
}

// The offset is in back buffer pixels and the bars are in virtual units, so their size is the
// offset divided by the scale: 96 / 0.375 = 256 puts one bar from -256 to 0 and the other from
// 1536 to 1792. With 100 / 0.5 = 200 the bars stand left and right instead. If both offsets are
// set, the side bars win, and with none nothing is drawn.
TEST_F(ApplicationFixture, LetterboxFillsTheBarsOutsideTheVirtualScreen)
{
    struct CCase
    {
        core::CVector2 m_K;
        core::CVector2 m_Offset;
        std::vector<std::pair<core::CVector2, core::CVector2>> m_Bars; // top-left, bottom-right
    };
    const CCase cases[] = {
        {{0.375f, 0.375f}, {0, 96}, {{{0, -256}, {2732, 0}}, {{0, 1536}, {2732, 1792}}}},
        {{0.5f, 0.5f}, {100, 0}, {{{-200, 0}, {0, 1536}}, {{2732, 0}, {2932, 1536}}}},
        {{0.5f, 0.5f}, {100, 50}, {{{-200, 0}, {0, 1536}}, {{2732, 0}, {2932, 1536}}}}, // one pair only
        {{1, 1}, {0, 0}, {}},
    };
    Renderer().m_SourceWidth = 2732;
    Renderer().m_SourceHeight = 1536;
    for (const CCase& c : cases)
    {
        m_Graphics->m_Quads.clear();
        Renderer().m_AspectK = c.m_K;
        Renderer().m_AspectOffset = c.m_Offset;
        m_App->DrawLetterbox(Renderer());
        ASSERT_EQ(m_Graphics->m_Quads.size(), c.m_Bars.size());
        for (size_t i = 0; i < c.m_Bars.size(); ++i)
        {
            const CRecordingAppGraphics::CQuad& quad = m_Graphics->m_Quads[i];
            EXPECT_EQ(quad.m_Points[0], c.m_Bars[i].first);
            EXPECT_EQ(quad.m_Points[2], c.m_Bars[i].second);
            EXPECT_EQ(quad.m_Color, core::CColor(0, 0, 0, 255));
        }
    }
}

// The letterbox goes over the root's drawing, so anything a widget draws outside the virtual
// screen is covered before the frame is presented. The vertical offset yields the two FillQuad
// calls.
TEST_F(ApplicationFixture, RenderStepDrawsRootThenLetterboxThenPresents)
{
    m_App->SetRootWidget(new CDrawCountingWindow(m_Calls));
    m_App->UpdateFrame();
    m_Calls.clear();
    Renderer().m_SourceWidth = 2732;
    Renderer().m_SourceHeight = 1536;
    Renderer().m_AspectK = {0.375f, 0.375f};
    Renderer().m_AspectOffset = {0, 96};
    m_App->RenderFrame();
    EXPECT_EQ(m_Calls, (CCallLog{"BeginFrame", "Draw", "FillQuad", "FillQuad", "EndFrame"}));
}

// With a root merely pending, the render step does not even begin a frame.
TEST_F(ApplicationFixture, NoFrameIsPresentedBeforeTheFirstRootOpens)
{
    m_App->SetRootWidget(new CDrawCountingWindow(m_Calls));
    m_App->RenderFrame();
    EXPECT_TRUE(m_Calls.empty());

    m_App->UpdateFrame();
    m_Calls.clear();
    m_App->RenderFrame();
    EXPECT_EQ(CountCalls("BeginFrame"), 1u);
    EXPECT_EQ(CountCalls("Draw"), 1u);
    EXPECT_EQ(CountCalls("EndFrame"), 1u);

    // A later root waits for its update while the current one goes on being shown.
    m_App->SetRootWidget(new CDrawCountingWindow(m_Calls));
    m_Calls.clear();
    m_App->RenderFrame();
    EXPECT_EQ(CountCalls("Draw"), 1u);
}

TEST_F(ApplicationFixture, FailedBeginFrameSkipsTheWholeRenderStep)
{
    m_App->SetRootWidget(new CDrawCountingWindow(m_Calls));
    m_App->UpdateFrame();
    m_Calls.clear();
    m_Graphics->m_BeginResult = false;
    // Bars would be due with this offset, so their absence shows that the failed begin stops the
    // letterbox as well as the root and EndFrame.
    Renderer().m_AspectOffset = {0, 96};
    m_App->RenderFrame();
    EXPECT_EQ(m_Calls, (CCallLog{"BeginFrame"}));
}

TEST_F(ApplicationFixture, DisabledOrDetachedRootIsNotDrawn)
{
    misc::CPtr<gui::CWindow> root = new CDrawCountingWindow(m_Calls);
    m_App->SetRootWidget(root);
    m_App->UpdateFrame();
    // Set after the root has been taken over, so the missing Draw is due to the flag and not to a
    // root still waiting for its update.
    root->m_Flags = gui::CBaseWidget::FlagDisabled;
    m_Calls.clear();
    m_App->RenderFrame();
    EXPECT_EQ(CountCalls("Draw"), 0u);
}

// The pending root is taken over and updated within the same step, ahead of audio and resources.
// No sleep is asked for while the application is active.
TEST_F(ApplicationFixture, UpdateStepRunsTheFrameInOrder)
{
    m_App->SetRootWidget(new CDrawCountingWindow(m_Calls));
    m_App->UpdateFrame();
    EXPECT_EQ(m_Calls, (CCallLog{"WidgetUpdate", "AudioUpdate", "ResourcesUpdate"}));
    EXPECT_TRUE(m_Sleeps.empty());
}

TEST_F(ApplicationFixture, MinimisedApplicationOnlySleepsAndRendersOnlyWhenForced)
{
    CTimeSystem& time = CTimeSystem::Instance();
    Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_TRUE(time.GetRootGroup().IsPaused());
    m_Calls.clear();

    m_App->UpdateFrame();
    m_App->RenderFrame();
    // The sleep of 50 ms replaces the whole update step, and the render step leaves no call at
    // all.
    EXPECT_EQ(m_Sleeps, (std::vector<uint32_t>{50}));
    EXPECT_TRUE(m_Calls.empty());

    // The restore forces one render step; the application is still inactive, so only that one draws.
    Send(WM_ACTIVATEAPP, 0);
    Send(WM_SIZE, SIZE_RESTORED);
    EXPECT_TRUE(m_App->IsForceRender());
    m_Calls.clear();
    m_App->RenderFrame();
    m_App->RenderFrame();
    EXPECT_EQ(CountCalls("BeginFrame"), 1u);
    EXPECT_FALSE(m_App->IsForceRender());
    EXPECT_TRUE(time.GetRootGroup().IsPaused());

    Send(WM_ACTIVATEAPP, 1);
    EXPECT_FALSE(time.GetRootGroup().IsPaused());
}

// The render step turns the renderer's pending flag into an ordinary window request and clears it,
// so the change is not repeated with the next frame. The pending colour depth is carried over and
// the request stays windowed.
TEST_F(ApplicationFixture, PendingDisplayChangeOfAWindowIsTakenUpByTheRenderStep)
{
    Renderer().m_DisplayChangePending = true;
    Renderer().m_PendingIs32BitColor = true;
    m_App->RenderFrame();
    EXPECT_FALSE(Renderer().m_DisplayChangePending);
    ASSERT_EQ(m_Shell.m_WindowRequests.size(), 1u);
    EXPECT_FALSE(m_Shell.m_WindowRequests[0].m_Fullscreen);
    EXPECT_TRUE(m_Shell.m_WindowRequests[0].m_Is32BitColor);
    EXPECT_EQ(m_Shell.m_WindowRequests[0].m_Width, 1024);
}

// The search follows the modal chain from the current root: root, modal, inner. CloseModal is
// called on the window that shows the child, so closing on modal removes inner and leaves modal on
// top.
TEST_F(ApplicationFixture, TopWindowIsTheInnermostModalChild)
{
    EXPECT_FALSE(m_App->GetTopWindow());
    misc::CPtr<gui::CWindow> root = new CDrawCountingWindow(m_Calls);
    misc::CPtr<gui::CWindow> modal = new CDrawCountingWindow(m_Calls);
    misc::CPtr<gui::CWindow> inner = new CDrawCountingWindow(m_Calls);
    root->ShowModal(modal);
    modal->ShowModal(inner);
    m_App->SetRootWidget(root);
    EXPECT_FALSE(m_App->GetTopWindow()); // not the root before the next update step
    m_App->UpdateFrame();
    EXPECT_EQ(m_App->GetTopWindow(), inner);
    EXPECT_EQ(gui::GetGuiHost()->GetTopWindow(), inner); // what the widgets see
    modal->CloseModal();
    EXPECT_EQ(m_App->GetTopWindow(), modal);
}

// Passing null does not remove the current root; it only drops the one that was waiting, so the
// next update changes nothing.
TEST_F(ApplicationFixture, NullRootOnlyCancelsAPendingReplacement)
{
    misc::CPtr<gui::CWindow> root = new CDrawCountingWindow(m_Calls);
    m_App->SetRootWidget(root);
    m_App->UpdateFrame();
    m_App->SetRootWidget(new CDrawCountingWindow(m_Calls));
    m_App->SetRootWidget(nullptr);
    m_App->UpdateFrame();
    EXPECT_EQ(m_App->GetRootWidget().Get(), root.Get());
}

// The instance check has to precede the shell's Init, so that a second copy gives up before it
// starts anything there.
TEST_F(ApplicationFixture, InitFillsModesChecksTheInstanceThenStartsTheShell)
{
    EXPECT_TRUE(m_App->Init());
    EXPECT_EQ(m_Shell.m_Calls, (std::vector<std::string>{"CheckSingleInstance", "Init"}));
    EXPECT_EQ(Renderer().m_DisplayModes.size(), 2u);
    EXPECT_EQ(m_Log.Count("app", misc::LogInfo, "app init..."), 1u);
    EXPECT_EQ(m_Log.Count("app", misc::LogInfo, "app init complete..."), 1u);
}

TEST_F(ApplicationFixture, SecondInstanceFailsInitSilently)
{
    m_Shell.m_SecondInstance = true;
    m_Log.Clear();
    EXPECT_FALSE(m_App->Init());
    EXPECT_EQ(m_Shell.m_Calls, (std::vector<std::string>{"CheckSingleInstance"}));
    // Finding another instance is a normal outcome and must not be logged as an error, unlike a
    // shell that cannot start.
    EXPECT_EQ(m_Log.CountContaining("error"), 0u);
}

TEST_F(ApplicationFixture, ShellThatCannotStartFailsInitWithALogLine)
{
    m_Shell.m_InitResult = false;
    EXPECT_FALSE(m_App->Init());
    EXPECT_EQ(m_Log.Count("app", misc::LogError, "error in m_SystemIntegration->Init"), 1u);
    EXPECT_EQ(m_Log.Count("app", misc::LogInfo, "app init complete..."), 0u);
}

} // namespace
} // namespace vx::test
