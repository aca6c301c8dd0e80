// The level window in the running game: the game's application started over a fake shell from the game
// folder, as the game starts, its graphics on the recording device.
// - BM_LevelWindowOpen: from the map's start of level 1 (the packages of the level still unloaded) to the
//   first frame that shows level 1's start-level dialog, through the loading dialog.
// - BM_LevelWindowFrames: level 1 in play with its head-up display in, its update and render steps of each
//   frame: ms, heap allocations (less the blocks of the device's own records) and device records per frame,
//   and how many frames allocated at all (an animal landing saves the profile; the steady frames do not).
#include "RunningGame.h"

#include "Game/LevelView.h"
#include "Game/UI/StartLevelDialog.h"
#include "map/MapWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

using Clock = std::chrono::steady_clock;
using vx::bench::CRunningGame;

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

void BM_LevelWindowOpen(benchmark::State& state)
{
    double totalMs = 0;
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
        map->StartLevel(1);
        if (!game.FramesUntil([&] { return StartDialogShown(game); }))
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
