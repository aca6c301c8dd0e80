// The level window in the running game: the game's application started over a fake shell from the game
// folder, as the game starts, its graphics on the recording device.
// - BM_LevelWindowOpen: from the main menu's Play (the packages of the level still unloaded) to the first
//   frame that shows level 1's start-level dialog, through the map and the loading dialog.
// - BM_LevelWindowFrames: level 1 in play with its head-up display in, its update and render steps of each
//   frame: ms, heap allocations (less the blocks of the device's own records) and device records per frame.
#include "AllocationCounter.h"
#include "GameApplication.h"

#include "Game/LevelView.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/StartLevelDialog.h"

#include "support/FakeSystemIntegration.h"
#include "support/PrivateDataHome.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TestGraphics.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace
{

using namespace vx;
using Clock = std::chrono::steady_clock;

constexpr int kMaxFrames = 3000; // at 60 frames a second, more than any wait here takes

uint64_t HeapBlocksOf(const platform::gfx::RecordingDevice::Record& record)
{
    const auto* begin = reinterpret_cast<const char*>(&record);
    const bool inlineName = record.call.data() >= begin && record.call.data() < begin + sizeof(record);
    return (inlineName ? 0 : 1) + (record.args.capacity() ? 1 : 0) + (record.bytes.capacity() ? 1 : 0);
}

// The game's application on the main menu, a fresh player of its own.
class CRunningGame
{
public:
    CRunningGame()
    {
        test::UsePrivateDataHome();
        m_App = std::make_unique<game::CGameApplication>(std::make_unique<test::CFakeSystemIntegration>());
        m_Started = m_App->Init();
    }
    ~CRunningGame() { m_App->Shutdown(); }
    CRunningGame(const CRunningGame&) = delete;
    CRunningGame& operator=(const CRunningGame&) = delete;

    bool Started() const { return m_Started; }

    // One frame; the allocations of the device's records are left out of the answer.
    uint64_t Frame()
    {
        platform::gfx::RecordingDevice& device = m_Graphics.Recording();
        device.ClearRecords();
        const uint64_t before = bench::AllocationCount();
        m_App->UpdateFrame();
        m_App->RenderFrame();
        const uint64_t allocations = bench::AllocationCount() - before;
        uint64_t recorded = 0;
        for (const platform::gfx::RecordingDevice::Record& record : device.Records())
            recorded += HeapBlocksOf(record);
        m_Records += device.Records().size();
        return allocations - recorded;
    }
    bool FramesUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < kMaxFrames && !done(); ++frame)
            Frame();
        return done();
    }
    uint64_t Records() const { return m_Records; }

    // The window shown over all the others.
    gui::CWindow* Top() const
    {
        auto* top = dynamic_cast<gui::CWindow*>(m_App->GetRootWidget().Get());
        while (top && top->GetModal())
            top = top->GetModal().Get();
        return top;
    }
    // Presses the top window's button of that id; false without one.
    bool Press(const char* id) const
    {
        gui::CWindow* top = Top();
        const misc::CPtr<gui::CButtonWidget> button =
            top ? misc::CPtr<gui::CButtonWidget>(
                      dynamic_cast<gui::CButtonWidget*>(top->FindChild(IdString(id), true).Get()))
                : misc::CPtr<gui::CButtonWidget>();
        if (!button)
            return false;
        button->Press();
        return true;
    }
    bool StartDialogShown() const { return dynamic_cast<game::CStartLevelDialog*>(Top()) != nullptr; }

private:
    const test::CScopedWorkingDirectory m_GameFolder{VX_GAME_DIR};
    test::CTestGraphics m_Graphics{platform::gfx::Backend::Recording};
    std::unique_ptr<game::CGameApplication> m_App;
    bool m_Started = false;
    uint64_t m_Records = 0;
};

void BM_LevelWindowOpen(benchmark::State& state)
{
    double totalMs = 0;
    for (auto _ : state)
    {
        CRunningGame game;
        if (!game.Started() || (game.Frame(), !game.Press("play_button")))
        {
            state.SkipWithError("the game's main menu did not start");
            return;
        }
        const Clock::time_point start = Clock::now();
        if (!game.FramesUntil([&] { return game.StartDialogShown(); }))
        {
            state.SkipWithError("the start-level dialog did not show");
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    state.counters["play_to_start_dialog_ms"] = totalMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LevelWindowFrames(benchmark::State& state)
{
    CRunningGame game;
    if (!game.Started() || (game.Frame(), !game.Press("play_button")) ||
        !game.FramesUntil([&] { return game.StartDialogShown(); }) || !game.Press("play_button") ||
        !game.FramesUntil(
            [] { return game::CLevelView::Instance() && game::CLevelView::Instance()->IsStarted(); }))
    {
        state.SkipWithError("level 1 did not begin");
        return;
    }
    // The HUD's slide and the first frames of play load every texture and grow what a frame keeps.
    for (int frame = 0; frame < 60; ++frame)
        game.Frame();
    const uint64_t recordsBefore = game.Records();
    uint64_t allocations = 0;
    for (auto _ : state)
        allocations += game.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["device_records/frame"] = static_cast<double>(game.Records() - recordsBefore) / frames;
}
BENCHMARK(BM_LevelWindowFrames)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
