/*
 * Feeds hand-built replay bytes to the input replay and checks which events come out, in what
 * order and at what time. A writer builds the bytes, the replay parses them, Start fixes the zero
 * point, and each step moves the root time group before due events reach a recording log. The
 * application tests run the same path from a "replay" file, toggled by Ctrl+Alt+P. The replay
 * instance, the root time group and the working folder are shared by the whole process, so those
 * tests stop the replay and restore the folder at the end.
 */
#include "ApplicationFixture.h"
#include "InputFixture.h"

#include "support/PrivateDataHome.h"
#include "support/RecordingWidget.h"
#include "support/ReplayWriter.h"
#include "support/TempDir.h"

#include "vx/app/InputReplay.h"
#include "vx/app/StandaloneApplicationWindows.h"
#include "vx/core/TimeSystem.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace vx::test
{
namespace
{

using namespace vx::core;
using namespace vx::app;
using vx::platform::win32::MakeLong;
using Lines = std::vector<std::string>;
using Kind = CInputReplay::Kind;

// The root time group stands at the start plus elapsed when the replay plays.
class inputReplay : public InputFixture
{
protected:
    inputReplay() { SetElapsed(0); }

    void Load(const CReplayWriter& writer) { ASSERT_TRUE(m_Replay.ParseReplay(writer.Bytes())); }
    void SetElapsed(int32_t ms) { CTimeSystem::Instance().GetRootGroup().SetTotal(kStart + ms); }
    // Play takes no time argument, so the root time group has to be moved before the call.
    void PlayAt(int32_t ms)
    {
        SetElapsed(ms);
        m_Replay.Play(m_Input);
    }

    // Not zero, so that event times are seen to count from the start: an event at 10 is due once
    // the total has passed 5010.
    static constexpr int32_t kStart = 5000;
    CInputReplay m_Replay;
};

TEST_F(inputReplay, EventsFireInOrderOnceTheirTimeIsPast)
{
    Load(CReplayWriter().Key(10, Kind::KindKeyDown, 65, 7).Key(20, Kind::KindKeyUp, 65, 8));
    m_Replay.Start(kStart);
    PlayAt(10);
    EXPECT_TRUE(m_Log.empty()); // not at equality
    PlayAt(11);
    EXPECT_EQ(m_Log, Lines{"KeyDown 65 0 7 hit"});
    // The key press is not delivered again; only the release at 20 is added, and with no event
    // left the replay ends by itself.
    PlayAt(100);
    EXPECT_EQ(m_Log, (Lines{"KeyDown 65 0 7 hit", "KeyUp 65 0 8 hit"}));
    EXPECT_FALSE(m_Replay.IsPlaying());
}

TEST_F(inputReplay, PointerKindsComeTwiceAtTheRecordedPointAndKeysOnce)
{
    m_Host.SetMapping(1920, 1080, 128.0f, 0.0f, 0.5f, 0.5f);
    Shell().m_WindowOrigin = {10, 20};
    // Every event has time 0, so a single step delivers them all in the order written. The double
    // click and the wheel at (5,6) follow the move, yet the cursor is expected where the move put
    // it.
    Load(CReplayWriter()
             .Pointer(0, Kind::KindButtonDown, 1, {3, 4}, 2)
             .Pointer(0, Kind::KindButtonUp, 1, {3, 4})
             .Pointer(0, Kind::KindMove, 0, {300, -40}, 1)
             .Pointer(0, Kind::KindDoubleClick, 0, {5, 6})
             .Pointer(0, Kind::KindWheel, -1, {5, 6})
             .Key(0, 9, 1, 1)
             .Key(0, Kind::KindChar, 0x44F, 3, 4));
    m_Replay.Start(kStart);
    PlayAt(1);
    // The last two arguments of Key are logged in swapped order: code 0x44F with 3 and 4 gives
    // "Char 1103 4 3".
    EXPECT_EQ(m_Log, (Lines{"Down (3,4) 1 2 hit", "Down (3,4) 1 2 listener", "Up (3,4) 1 0 hit",
                            "Up (3,4) 1 0 listener", "Move (300,-40) 1 hit", "Move (300,-40) 1 listener",
                            "DoubleClick (5,6) 0 hit", "DoubleClick (5,6) 0 listener", "Wheel (5,6) -1 0 hit",
                            "Wheel (5,6) -1 0 listener", "Char 1103 4 3 hit"}));
    // client (300 * 0.5 + 128, -40 * 0.5 + 0), then on the screen
    EXPECT_EQ(Shell().m_CursorPos, (CPoint{278 + 10, -20 + 20}));
    EXPECT_FALSE(m_Replay.IsPlaying()); // the skipped kind 9 counted as played
}

TEST_F(inputReplay, WrongVersionLogsTheMessageAndStopsAtTheNextStep)
{
    CLogCapture log;
    EXPECT_FALSE(m_Replay.ParseReplay(CReplayWriter(15).Key(0, Kind::KindKeyDown, 65, 0).Bytes()));
    EXPECT_EQ(log.CountContaining("Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен "
                                  "другой версией движка"),
              1u);
    EXPECT_TRUE(m_Replay.GetEvents().empty());
    // Start does not refuse an empty replay: it counts as playing until the next Play finds
    // nothing to deliver.
    m_Replay.Start(kStart);
    EXPECT_TRUE(m_Replay.IsPlaying());
    PlayAt(100);
    EXPECT_FALSE(m_Replay.IsPlaying());
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(inputReplay, FileShorterThanItsHeaderFailsLikeAWrongVersion)
{
    CLogCapture log;
    // The header takes 8 bytes, so 7 is the longest file that still lacks a whole one.
    EXPECT_FALSE(m_Replay.ParseReplay(CReplayWriter().CutTo(7).Bytes()));
    EXPECT_EQ(log.CountContaining("Невозможно загрузить файл"), 1u);
}

TEST_F(inputReplay, OnlyWholeEventsArePlayedWhateverTheCountAnnounces)
{
    const CReplayWriter three =
        CReplayWriter().Key(0, Kind::KindKeyDown, 1, 0).Key(0, Kind::KindKeyDown, 2, 0).Key(0, 5, 3, 0);
    struct CCase
    {
        CReplayWriter m_Writer;
        size_t m_Events;
        size_t m_Warnings;
    };
    // An event takes 16 bytes after the 8-byte header. Cutting to 8 + 32 + 15 = 55 bytes leaves
    // the third event one byte short, so two remain and a warning is logged. A count above the
    // bytes present is held to the three whole events, also with a warning, while a count of 1
    // drops the other two silently.
    const CCase cases[] = {
        {CReplayWriter(three).CutTo(8 + 16 * 2 + 15), 2, 1},
        {CReplayWriter(three).AnnounceCount(0xFFFFFFFFu), 3, 1},
        {CReplayWriter(three).AnnounceCount(1), 1, 0},
        {CReplayWriter(three), 3, 0},
    };
    for (const CCase& c : cases)
    {
        CLogCapture log;
        // The same replay object parses every case, so the sizes 2, 3, 1, 3 also show that a parse
        // replaces the earlier events instead of adding to them.
        ASSERT_TRUE(m_Replay.ParseReplay(c.m_Writer.Bytes()));
        EXPECT_EQ(m_Replay.GetEvents().size(), c.m_Events);
        size_t warnings = 0;
        for (const CLogCapture::Line& line : log.Lines())
            warnings += line.level == misc::LogWarning;
        EXPECT_EQ(warnings, c.m_Warnings);
    }
}

TEST_F(inputReplay, LoadReadsTheWholeFile)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::vector<uint8_t> bytes = CReplayWriter().Pointer(0, Kind::KindWheel, -3, {1, 2}).Bytes();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Writing left the position at the end, and C requires a repositioning between writing to a
    // stream and reading from it.
    std::rewind(file);
    EXPECT_TRUE(m_Replay.Load(file));
    std::fclose(file);
    ASSERT_EQ(m_Replay.GetEvents().size(), 1u);
    // The cast reads the low 16 bits as a signed number, so a wheel step of -3 stored as 0xFFFD
    // compares equal.
    EXPECT_EQ(static_cast<int16_t>(m_Replay.GetEvents()[0].m_Code), -3);
}

TEST_F(inputReplay, LiveMessagesAreIgnoredWhileTheReplayPlays)
{
    // Live messages are held back by the shared instance, so this test plays that one and not the
    // fixture's own m_Replay.
    CInputReplay& replay = CInputReplay::Instance();
    ASSERT_TRUE(replay.ParseReplay(CReplayWriter().Key(1000, Kind::KindKeyDown, 1, 0).Bytes()));
    // The time stays at the start and the only event is due at 1000, so the replay is still
    // playing while the messages are sent.
    replay.Start(kStart);
    Send(WM_LBUTTONDOWN, 0, MakeLong(1, 1));
    Send(WM_KEYDOWN, 'A');
    replay.Stop();
    EXPECT_TRUE(m_Log.empty());
    EXPECT_TRUE(Shell().m_CaptureCalls.empty());
    Send(WM_KEYDOWN, 'A');
    EXPECT_EQ(m_Log, Lines{"KeyDown 65 0 0 hit"});
}

// The application with a "replay" file in its working folder: Ctrl+Alt+P starts it, update steps
// deliver its events at their times, Ctrl+Alt+P again stops it.
class inputReplayInApplication : public ApplicationFixture
{
protected:
    inputReplayInApplication() : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_Dir.Path());
        m_App->SetRootWidget(m_Root);
        // The first step brings the new root's lifecycle calls; they are cleared so that each test
        // starts with an empty list.
        m_App->UpdateFrame();
        m_Events.clear();
        m_Log.Clear(); // what the construction logged
    }
    ~inputReplayInApplication() override
    {
        // The instance outlives the fixture, so a replay left running would swallow the input of
        // later tests. The folder is changed back here because m_Dir is destroyed only after this
        // body.
        CInputReplay::Instance().Stop();
        std::filesystem::current_path(m_Previous);
    }

    void TogglePlay()
    {
        // The modifiers count as held only during the P message; left set, they would turn later
        // keys into shortcuts too.
        m_Shell.m_KeysDown = {VK_CONTROL, VK_MENU};
        Send(WM_KEYDOWN, 'P');
        m_Shell.m_KeysDown = {};
    }
    // One update step with the root time group at elapsed ms after the toggle.
    void StepAt(int32_t elapsed)
    {
        CTimeSystem::Instance().GetRootGroup().SetTotal(m_StartTotal + elapsed);
        m_App->UpdateFrame();
    }

    CTempDir m_Dir;
    std::filesystem::path m_Previous;
    // Declared before m_Root, whose widget writes into it and is created by the next member's
    // initializer.
    Lines m_Events;
    misc::CPtr<CRecordingWidget> m_Root = new CRecordingWidget(m_Events);
    int32_t m_StartTotal = 0;
};

TEST_F(inputReplayInApplication, CtrlAltPPlaysTheReplayFileOverUpdateSteps)
{
    CReplayWriter()
        .Pointer(50, Kind::KindButtonDown, 0, {10, 20})
        .Key(120, Kind::KindKeyDown, 'Q', 0)
        .Key(5000, Kind::KindKeyUp, 'Q', 0)
        .Write("replay");
    // Read before the toggle, as the replay counts its event times from the total at that moment.
    m_StartTotal = CTimeSystem::Instance().GetRootGroup().GetTotal();
    TogglePlay();
    ASSERT_TRUE(CInputReplay::Instance().IsPlaying());

    StepAt(49);
    Send(WM_LBUTTONDOWN, 0, MakeLong(1, 1)); // live input is ignored
    EXPECT_EQ(m_Events, (Lines{"root OnUpdate"}));
    // At 200 the events due at 50 and 120 both come, ahead of the widget's own update. The release
    // at 5000 stays pending, so the replay is still playing when the next toggle stops it.
    StepAt(200);
    EXPECT_EQ(m_Events, (Lines{"root OnUpdate", "Down (10,20) 0 0 hit", "Down (10,20) 0 0 listener",
                               "KeyDown 81 0 0 hit", "root OnUpdate"}));

    TogglePlay();
    EXPECT_FALSE(CInputReplay::Instance().IsPlaying());
    for (const CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, misc::LogError) << line.text;
}

// An application that lets the test act at every update step.
class CSteppedApplication final : public CApplication
{
public:
    CSteppedApplication() : CApplication(Profile()) {}
    void OnFrame() override { m_OnFrame(); }
    void OnWindowMessage() override
    {
        // Noted before the base class handles the message, since that call may start the replay. P
        // is the last key pushed, so its time is the one that remains.
        if (m_SystemIntegration->GetCurrentMessage().m_Message == WM_KEYDOWN)
            m_LastKeyTotal = CTimeSystem::Instance().GetRootGroup().GetTotal();
        CApplication::OnWindowMessage();
    }

    // Does nothing by default, because calling an empty std::function throws and frames run before
    // the test sets its own.
    std::function<void()> m_OnFrame = [] {};
    int32_t m_LastKeyTotal = 0; // the root time group's total at the last key press

private:
    // Runs as the argument of the base constructor, so the private data home is in place before
    // the application is built.
    static vx::IdString Profile()
    {
        UsePrivateDataHome();
        return "Windows";
    }
};

// The modifiers are passed in by hand because pushing an event does not change SDL's own keyboard
// state.
SDL_Event KeyEvent(uint32_t window, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window;
    event.key.keysym = {scancode, sym, mod, 0};
    return event;
}

// Ctrl+Alt+P pushed as SDL key events through the real shell on the dummy video driver.
TEST(inputReplayOnTheShell, CtrlAltPKeyEventsPlayTheReplayFileAtItsTimes)
{
    CTempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    CReplayWriter()
        .Key(0, CInputReplay::KindKeyDown, 'Q', 1)
        .Pointer(60, CInputReplay::KindButtonDown, 0, {7, 8})
        .Write("replay");
    {
        // The shell is declared first so that it outlives the application, which keeps a plain
        // pointer to it.
        CStandaloneApplicationWindows shell;
        CSteppedApplication app;
        app.m_SystemIntegration = &shell;
        ASSERT_TRUE(shell.Init());
        ASSERT_TRUE(app.ChangeVideoMode(false, false, 320, 240));

        // Each delivery notes how long after the start it came.
        Lines events;
        std::vector<int32_t> elapsed;
        misc::CPtr<CRecordingWidget> root = new CRecordingWidget(events);
        // Called after the widget has logged its line, so pop_back removes that very line and
        // elapsed keeps one entry per logged event. The values are raw totals; the start is
        // subtracted at the end.
        root->m_OnCall = [&]
        {
            if (CInputReplay::Instance().IsPlaying())
                elapsed.push_back(CTimeSystem::Instance().GetRootGroup().GetTotal());
            else
                events.pop_back(); // the live Alt press before the replay
        };
        app.SetRootWidget(root);
        app.UpdateFrame();
        events.clear();
        root->m_LogLifecycle = false;

        CLogCapture log;
        const uint32_t window = shell.GetWindowId();
        // Drops what opening the window has queued, so the loop starts with the three key events.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event event : {KeyEvent(window, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL),
                                KeyEvent(window, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LCTRL | KMOD_LALT),
                                KeyEvent(window, SDL_SCANCODE_P, SDLK_p, KMOD_LCTRL | KMOD_LALT)})
            ASSERT_EQ(SDL_PushEvent(&event), 1);

        bool started = false;
        // Ends the loop if the replay never starts or never finishes, so the test fails instead of
        // hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        app.m_OnFrame = [&]
        {
            // Remembers that the replay has run; without it the first frames, before the P press,
            // would look like the end.
            started = started || CInputReplay::Instance().IsPlaying();
            if ((started && !CInputReplay::Instance().IsPlaying()) ||
                std::chrono::steady_clock::now() > deadline)
                shell.BreakLoop();
        };
        shell.Run();
        app.Shutdown();

        // Has to stop the test on a mismatch, because the checks below index elapsed by these
        // three lines.
        ASSERT_EQ(events, (Lines{"KeyDown 81 0 1 hit", "Down (7,8) 0 0 hit", "Down (7,8) 0 0 listener"}));
        // The replay starts at the P press; each event comes once its time has passed.
        const int32_t start = app.m_LastKeyTotal;
        EXPECT_GT(elapsed[0] - start, 0);
        EXPECT_GT(elapsed[2] - start, 60);
        for (const CLogCapture::Line& line : log.Lines())
            EXPECT_LT(line.level, misc::LogError) << line.text;
    }
    CInputReplay::Instance().Stop();
    std::filesystem::current_path(previous);
}

} // namespace
} // namespace vx::test
