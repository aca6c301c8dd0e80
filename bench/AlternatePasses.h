#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace vx::bench
{

// What the engine's passes and the peer's passes of a run took in all, in seconds.
struct SPairSeconds
{
    double engine = 0;
    double peer = 0;
};

// One engine pass, then one peer pass, per iteration, so that load changes on the machine hit both alike.
// An iteration's manual time is its two passes together.
template <typename Engine, typename Peer>
SPairSeconds AlternatePasses(benchmark::State& state, Engine&& engine, Peer&& peer)
{
    using Clock = std::chrono::steady_clock;
    SPairSeconds seconds;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        engine();
        const auto middle = Clock::now();
        peer();
        const auto end = Clock::now();
        seconds.engine += std::chrono::duration<double>(middle - start).count();
        seconds.peer += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    return seconds;
}

} // namespace vx::bench
