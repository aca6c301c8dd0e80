#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace vx::bench
{

// What the engine's passes and the peer's passes of a run took in all, in seconds.
struct SPairSeconds
{
    double engine = 0;
    double peer = 0;
};

// One engine pass, then one peer pass, per iteration, so that load changes on the machine hit both alike.
// An iteration's manual time is its two passes together; settle runs untimed before each pass (a frame's
// flush of the work the passes queue, say).
template <typename Engine, typename Peer, typename Settle>
SPairSeconds AlternatePasses(benchmark::State& state, Engine&& engine, Peer&& peer, Settle&& settle)
{
    using Clock = std::chrono::steady_clock;
    SPairSeconds seconds;
    for (auto _ : state)
    {
        settle();
        const auto engineStart = Clock::now();
        engine();
        const auto engineEnd = Clock::now();
        settle();
        const auto peerStart = Clock::now();
        peer();
        const auto peerEnd = Clock::now();
        const double engineSeconds = std::chrono::duration<double>(engineEnd - engineStart).count();
        const double peerSeconds = std::chrono::duration<double>(peerEnd - peerStart).count();
        seconds.engine += engineSeconds;
        seconds.peer += peerSeconds;
        state.SetIterationTime(engineSeconds + peerSeconds);
    }
    return seconds;
}

template <typename Engine, typename Peer>
SPairSeconds AlternatePasses(benchmark::State& state, Engine&& engine, Peer&& peer)
{
    return AlternatePasses(state, std::forward<Engine>(engine), std::forward<Peer>(peer), [] {});
}

} // namespace vx::bench
