// Timed actions: the time of one runner update per running action, for 1,000 actions fading, moving and
// waiting in sequences on widgets.
#include "support/RecordingWidget.h"
#include "support/ScopedTimeSystem.h"

#include "qe/actions/ActionList.h"
#include "qe/actions/AlphaAction.h"
#include "qe/actions/DelayAction.h"
#include "qe/actions/MoveAction.h"
#include "qe/actions/SequenceAction.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

using namespace qe::actions;

void ActionsUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    vx::test::CScopedTimeSystem time;
    std::vector<std::string> log;
    const vx::misc::CPtr<vx::test::CRecordingWidget> widget(new vx::test::CRecordingWidget(log));
    widget->m_LogLifecycle = false;
    CActionList runner;
    // Long enough never to finish while measured.
    constexpr uint32_t duration = 2000000000;
    for (int i = 0; i < count; ++i)
    {
        switch (i % 3)
        {
        case 0:
            runner.Run(new CAlphaAction(0.0f, 1.0f, *widget, duration), nullptr, nullptr, true);
            break;
        case 1:
            runner.Run(new CMoveAction(*widget, {float(i), 10.0f}, duration), nullptr, nullptr, true);
            break;
        default:
            runner.Run(new CSequenceAction(new CDelayAction(duration), new CDelayAction(duration)), nullptr,
                       nullptr, true);
        }
    }
    runner.Update();
    for (auto _ : state)
    {
        time.Advance(16);
        runner.Update();
    }
    state.counters["ns_per_action"] =
        benchmark::Counter(double(count) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ActionsUpdate)->Arg(1000);

} // namespace
