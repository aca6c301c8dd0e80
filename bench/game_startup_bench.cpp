// The cold start-up to the first drawn frame of the main menu: the game's application made over a fake
// shell from the game folder, as the game starts, its graphics on the recording device; Init, then the
// first update and render steps, which open the menu and draw it with every picture uploaded. The
// shutdown after each start is not timed. Counters give the two phases in ms.
//
// A start is the first of its process only in the first iteration: later ones find the process warm (the
// file cache, the allocator) as a restarted game would.
#include "GameApplication.h"

#include "support/FakeSystemIntegration.h"
#include "support/PrivateDataHome.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TestGraphics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{

using namespace vx;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_GameStartToFirstMenuFrame(benchmark::State& state)
{
    test::UsePrivateDataHome();
    const test::CScopedWorkingDirectory gameFolder(VX_GAME_DIR);
    test::CTestGraphics graphics(platform::gfx::Backend::Recording);
    double initMs = 0;
    double frameMs = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        auto app = std::make_unique<game::CGameApplication>(std::make_unique<test::CFakeSystemIntegration>());
        if (!app->Init())
        {
            state.SkipWithError("the game's application did not start");
            return;
        }
        const Clock::time_point initialised = Clock::now();
        app->UpdateFrame();
        app->RenderFrame();
        const Clock::time_point drawn = Clock::now();
        initMs += Ms(start, initialised);
        frameMs += Ms(initialised, drawn);

        state.PauseTiming();
        app->Shutdown();
        app.reset();
        state.ResumeTiming();
    }
    const double starts = static_cast<double>(state.iterations());
    state.counters["init_ms"] = initMs / starts;
    state.counters["first_frame_ms"] = frameMs / starts;
}

BENCHMARK(BM_GameStartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
