// The game event hub's raise: one int to 8 and to 64 subscribers of a CDelegateEvent<int>, against a plain
// loop over a std::vector<std::function<void(int)>> holding the same callbacks. A raise walks the event's own
// list, which stays in place while raises run so that callbacks may change the subscriptions; "allocs/raise"
// counts what a raise allocates (the counting operator new of AllocationCounter.h).

#include "AllocationCounter.h"

#include "Core/DelegateEvent.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace
{

// What each callback does: enough work that the call cannot vanish.
struct SSink
{
    int64_t m_Sum = 0;
};

void HubRaise(benchmark::State& state)
{
    const size_t count = size_t(state.range(0));
    SSink sink;
    std::vector<int> keys(count);
    game::CDelegateEvent<int> event;
    for (int& key : keys)
        event.Subscribe(&key, [&sink](int value) { sink.m_Sum += value; });

    const uint64_t before = vx::bench::AllocationCount();
    for (auto _ : state)
    {
        event.Raise(1);
        benchmark::DoNotOptimize(sink.m_Sum);
    }
    state.counters["allocs/raise"] =
        double(vx::bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(HubRaise)->Arg(8)->Arg(64);

void FunctionVectorLoop(benchmark::State& state)
{
    const size_t count = size_t(state.range(0));
    SSink sink;
    std::vector<std::function<void(int)>> callbacks;
    for (size_t i = 0; i < count; ++i)
        callbacks.emplace_back([&sink](int value) { sink.m_Sum += value; });

    for (auto _ : state)
    {
        for (const std::function<void(int)>& callback : callbacks)
            callback(1);
        benchmark::DoNotOptimize(sink.m_Sum);
    }
}
BENCHMARK(FunctionVectorLoop)->Arg(8)->Arg(64);

} // namespace
