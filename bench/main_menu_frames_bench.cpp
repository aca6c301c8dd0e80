// The running main menu: the game's application started over a fake shell from the game folder, as the
// game starts, its graphics on the recording device, runs the update and render steps of each frame at the
// game's 60 frames per second. Heap allocations per frame are counted on every thread, less the blocks the
// recording device's own records of the frame hold.
#include "RunningGame.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_MainMenuFrames(benchmark::State& state)
{
    vx::bench::CRunningGame menu;
    if (!menu.Started())
    {
        state.SkipWithError("the game's application did not start");
        return;
    }
    // The first frames load every texture and grow the queues and the device's record buffer.
    for (int frame = 0; frame < 3; ++frame)
        menu.Frame();
    const uint64_t recordsBefore = menu.Records();
    uint64_t allocations = 0;
    for (auto _ : state)
        allocations += menu.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["device_records/frame"] = static_cast<double>(menu.Records() - recordsBefore) / frames;
}

BENCHMARK(BM_MainMenuFrames)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
