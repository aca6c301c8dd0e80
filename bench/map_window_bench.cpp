// The world map in the running game: the game's application started over a fake shell from the game folder,
// its graphics on the recording device, each beside its peer on the main menu in the same run.
// - BM_MapWindowFrames: 60 frames with the map open, the pointer crossing the markers and a wheel step every
//   tenth frame, against 60 frames of the main menu: ms per frame of each, their ratio (goal: at most 1.5),
//   and the heap allocations per map frame once the markers have settled (goal: none from the map view).
// - BM_MapWindowOpen: from the main menu's Play to the map's first drawn frame, against the application's
//   start to the main menu's first drawn frame: ms of each and their ratio (goal: at most 1).
#include "RunningGame.h"

#include "map/MapMissionObject.h"
#include "map/MapView.h"
#include "map/MapWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace
{

using Clock = std::chrono::steady_clock;
using vx::bench::CRunningGame;
constexpr int kFrames = 60;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The map window, below whatever it shows (the continue dialog of a level an earlier run left saved).
game::CMapWindow* Map(const CRunningGame& running)
{
    for (vx::gui::CWindow* window = running.Top(); window; window = window->GetParentWindow())
        if (auto* map = dynamic_cast<game::CMapWindow*>(window))
            return map;
    return nullptr;
}

// The game on its map, after the loading dialog; null when it never got there.
game::CMapWindow* OpenMap(CRunningGame& game)
{
    if (!game.Started() || (game.Frame(), !game.Press("play_button")) ||
        !game.FramesUntil([&] { return Map(game); }))
        return nullptr;
    return Map(game);
}

// The pointer's place in frame n: a sweep along the markers' row, there and back.
game::CWindow::Point PointerAt(game::CMapWindow& map, int frame)
{
    const game::CMapMissionObject* first = map.GetMapView().GetMarker(1);
    const game::CMapMissionObject* last = map.GetMapView().GetMarker(4);
    const vx::core::CVector2 a = first ? first->GetPosition() : vx::core::CVector2{};
    const vx::core::CVector2 b = last ? last->GetPosition() : vx::core::CVector2{};
    const float t = 0.5f - 0.5f * std::cos(static_cast<float>(frame) * 0.2f);
    const vx::core::CVector2 at =
        map.GetMapView().SceneToScreen(a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t);
    return {static_cast<int>(at.X), static_cast<int>(at.Y)};
}

void BM_MapWindowFrames(benchmark::State& state)
{
    double menuMs = 0, mapMs = 0;
    uint64_t mapAllocations = 0;
    for (auto _ : state)
    {
        const double before = menuMs + mapMs;
        {
            CRunningGame menu;
            if (!menu.Started())
            {
                state.SkipWithError("the game's application did not start");
                return;
            }
            for (int frame = 0; frame < 3; ++frame)
                menu.Frame();
            const Clock::time_point start = Clock::now();
            for (int frame = 0; frame < kFrames; ++frame)
                menu.Frame();
            menuMs += MsSince(start);
        }
        CRunningGame game;
        game::CMapWindow* map = OpenMap(game);
        if (!map)
        {
            state.SkipWithError("the map did not open");
            return;
        }
        // The markers join the scene and their textures load; the hover and the tool tips grow once.
        for (int frame = 0; frame < kFrames; ++frame)
        {
            map->OnMouseMove(PointerAt(*map, frame), 0, false);
            game.Frame();
        }
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            map->OnMouseMove(PointerAt(*map, frame), 0, false);
            if (frame % 10 == 0)
                map->OnMouseWheel(PointerAt(*map, frame), frame % 20 == 0 ? 1 : -1, 0, false);
            mapAllocations += game.Frame();
        }
        mapMs += MsSince(start);
        state.SetIterationTime((menuMs + mapMs - before) / 1000.0);
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["menu_ms/frame"] = menuMs / passes / kFrames;
    state.counters["map_ms/frame"] = mapMs / passes / kFrames;
    state.counters["map/menu"] = menuMs > 0 ? mapMs / menuMs : 0;
    state.counters["map_allocs/frame"] = static_cast<double>(mapAllocations) / passes / kFrames;
}
BENCHMARK(BM_MapWindowFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapWindowOpen(benchmark::State& state)
{
    double menuMs = 0, mapMs = 0;
    for (auto _ : state)
    {
        const double before = menuMs + mapMs;
        Clock::time_point start = Clock::now();
        CRunningGame game;
        if (!game.Started())
        {
            state.SkipWithError("the game's application did not start");
            return;
        }
        game.Frame();
        menuMs += MsSince(start);
        if (!game.Press("play_button"))
        {
            state.SkipWithError("the main menu has no Play");
            return;
        }
        start = Clock::now();
        if (!game.FramesUntil([&] { return Map(game); }))
        {
            state.SkipWithError("the map did not open");
            return;
        }
        game.Frame(); // its first drawn frame
        mapMs += MsSince(start);
        state.SetIterationTime((menuMs + mapMs - before) / 1000.0);
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["menu_first_frame_ms"] = menuMs / passes;
    state.counters["play_to_map_ms"] = mapMs / passes;
    state.counters["map/menu"] = menuMs > 0 ? mapMs / menuMs : 0;
}
BENCHMARK(BM_MapWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
