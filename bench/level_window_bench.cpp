// The level window in the running game: the game's application started over a fake shell from the game
// folder, as the game starts, its graphics on the recording device.
// - BM_LevelWindowOpen: from the map's start of level 1 (the packages of the level still unloaded) to the
//   first frame that shows level 1's start-level dialog, through the loading dialog. Counters give, in ms
//   from the start and averaged, the end of the frame at which each stage was first seen: the loading
//   dialog drawn, its packages loaded (the dialog leaves), the level window built, the start-level dialog
//   drawn; besides the frames it took, the longest of them and the main thread's processor time (what the
//   worker pool decodes is not in it).
// - BM_LevelWindowFrames: level 1 in play with its head-up display in, its update and render steps of each
//   frame: ms, heap allocations (less the blocks of the device's own records) and device records per frame,
//   and how many frames allocated at all (an animal landing saves the profile; the steady frames do not).
#include "RunningGame.h"

#include "Common/UI/LoadingDialog.h"
#include "Game/LevelView.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/StartLevelDialog.h"
#include "map/MapWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <utility>

namespace
{

using Clock = std::chrono::steady_clock;
using vx::bench::CRunningGame;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The processor time of the calling thread so far, in ms.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool StartDialogShown(const CRunningGame& running)
{
    return dynamic_cast<game::CStartLevelDialog*>(running.Top()) != nullptr;
}

// Play, then the map that it opens; null when the map never showed.
game::CMapWindow* OpenMap(CRunningGame& game)
{
    const auto map = [&] { return dynamic_cast<game::CMapWindow*>(game.Top()); };
    if (!game.Started() || (game.Frame(), !game.Press("play_button")) || !game.FramesUntil(map))
        return nullptr;
    return map();
}

// The stages of a level's opening, in the order they come.
enum EOpenStage
{
    StageLoadingShown,
    StagePackagesLoaded,
    StageLevelBuilt,
    StageStartDialogShown,
    OpenStageCount
};
constexpr std::array<const char*, OpenStageCount> s_OpenStageNames = {
    "loading_shown_ms", "packages_loaded_ms", "level_built_ms", "start_dialog_ms"};

// Which stages the game has reached, seen between two frames.
std::array<bool, OpenStageCount> ReachedStages(const CRunningGame& running)
{
    const auto* loading = dynamic_cast<const game::CLoadingDialog*>(running.Top());
    const bool built = game::CGameWindow::Instance() != nullptr;
    const bool loaded = built || (loading && (loading->m_Flags & vx::gui::CBaseWidget::FlagDetached));
    return {loading != nullptr || loaded, loaded, built, StartDialogShown(running)};
}

void BM_LevelWindowOpen(benchmark::State& state)
{
    double totalMs = 0;
    std::array<double, OpenStageCount> stageMs{};
    double frames = 0;
    double longestFrameMs = 0;
    double mainThreadCpuMs = 0;
    for (auto _ : state)
    {
        CRunningGame game;
        game::CMapWindow* map = OpenMap(game);
        if (!map)
        {
            state.SkipWithError("the game's map did not open");
            return;
        }
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        map->StartLevel(1);
        std::array<bool, OpenStageCount> seen{};
        Clock::time_point frameStart = start;
        bool first = true; // the check before the first frame: nothing is drawn yet
        const bool shown = game.FramesUntil(
            [&]
            {
                const Clock::time_point now = Clock::now();
                const std::array<bool, OpenStageCount> reached = ReachedStages(game);
                if (!std::exchange(first, false))
                {
                    frames += 1;
                    longestFrameMs = std::max(longestFrameMs, Ms(frameStart, now));
                    for (size_t stage = 0; stage < OpenStageCount; ++stage)
                    {
                        if (reached[stage] && !seen[stage])
                            stageMs[stage] += Ms(start, now);
                        seen[stage] = seen[stage] || reached[stage];
                    }
                }
                frameStart = now;
                return reached[StageStartDialogShown];
            });
        if (!shown)
        {
            state.SkipWithError("the start-level dialog did not show");
            return;
        }
        const double ms = Ms(start, Clock::now());
        mainThreadCpuMs += ThreadCpuMs() - cpuStart;
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["play_to_start_dialog_ms"] = totalMs / iterations;
    for (size_t stage = 0; stage < OpenStageCount; ++stage)
        state.counters[s_OpenStageNames[stage]] = stageMs[stage] / iterations;
    state.counters["frames"] = frames / iterations;
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["main_thread_cpu_ms"] = mainThreadCpuMs / iterations;
}
BENCHMARK(BM_LevelWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LevelWindowFrames(benchmark::State& state)
{
    CRunningGame game;
    game::CMapWindow* map = OpenMap(game);
    if (map)
        map->StartLevel(1);
    if (!map || !game.FramesUntil([&] { return StartDialogShown(game); }) || !game.Press("play_button") ||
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
    uint64_t allocatingFrames = 0;
    for (auto _ : state)
    {
        const uint64_t allocated = game.Frame();
        allocations += allocated;
        allocatingFrames += allocated > 0 ? 1 : 0;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["device_records/frame"] = static_cast<double>(game.Records() - recordsBefore) / frames;
}
BENCHMARK(BM_LevelWindowFrames)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
