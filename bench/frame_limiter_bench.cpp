// Pacing of the update step by the process-wide frame limiter at 60 fps on the real clock.
#include "vx/core/FrameLimiter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace
{
void FrameLimiterIntervals(benchmark::State& state)
{
    constexpr int Passes = 600;
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;

    vx::core::SetFrameLimit(60);
    for (auto _ : state)
    {
        vx::core::WaitFrameEvent(); // line up with the limiter's ticks
        Clock::time_point last = Clock::now();
        const Clock::time_point first = last;
        double maxMs = 0.0;
        for (int i = 0; i < Passes; ++i)
        {
            vx::core::WaitFrameEvent();
            const Clock::time_point now = Clock::now();
            maxMs = std::max(maxMs, Ms(now - last).count());
            last = now;
        }
        state.counters["mean_interval_ms"] = Ms(last - first).count() / Passes;
        state.counters["max_interval_ms"] = maxMs;
    }
    vx::core::SetFrameLimit(0);
}
BENCHMARK(FrameLimiterIntervals)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
