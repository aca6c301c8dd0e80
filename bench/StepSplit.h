#pragma once

#include "AllocationCounter.h"
#include "AlternatePasses.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace vx::bench
{

// The pair's seconds per pass and their ratio as the counters engine_ms, peer_ms and ratio.
inline void ReportRatio(benchmark::State& state, const SPairSeconds& seconds)
{
    const double passes = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = seconds.engine * 1000.0 / passes;
    state.counters["peer_ms"] = seconds.peer * 1000.0 / passes;
    state.counters["ratio"] = seconds.peer > 0 ? seconds.engine / seconds.peer : 0.0;
}

// The engine passes of a paired frame-step benchmark, the steps that allocate (an autosave, a walk or a drop
// starting) timed apart from the steady ones.
class CStepSplit
{
public:
    template <typename Step> void Run(Step&& step)
    {
        using Clock = std::chrono::steady_clock;
        const uint64_t before = AllocationCount();
        const auto start = Clock::now();
        step();
        const auto end = Clock::now();
        const uint64_t allocated = AllocationCount() - before;
        const double took = std::chrono::duration<double>(end - start).count();
        m_Allocations += allocated;
        if (allocated == 0)
            m_SteadySeconds += took;
        else
        {
            m_AllocatingSeconds += took;
            ++m_AllocatingSteps;
        }
    }

    // The pair's counters, then allocations_per_step, allocating_steps, allocating_step_ms, steady_ms and
    // steady_ratio (a steady step against the peer's mean pass).
    void Report(benchmark::State& state, const SPairSeconds& seconds) const
    {
        ReportRatio(state, seconds);
        const double passes = static_cast<double>(state.iterations());
        const double steadyPasses = passes - static_cast<double>(m_AllocatingSteps);
        state.counters["allocations_per_step"] = static_cast<double>(m_Allocations) / passes;
        state.counters["allocating_steps"] = static_cast<double>(m_AllocatingSteps);
        if (m_AllocatingSteps > 0)
            state.counters["allocating_step_ms"] =
                m_AllocatingSeconds * 1000.0 / static_cast<double>(m_AllocatingSteps);
        if (steadyPasses > 0 && seconds.peer > 0)
        {
            state.counters["steady_ms"] = m_SteadySeconds * 1000.0 / steadyPasses;
            state.counters["steady_ratio"] = (m_SteadySeconds / steadyPasses) / (seconds.peer / passes);
        }
    }

private:
    uint64_t m_Allocations = 0;
    uint64_t m_AllocatingSteps = 0;
    double m_SteadySeconds = 0;
    double m_AllocatingSeconds = 0;
};

} // namespace vx::bench
