// The tutorial overlay's per-frame refresh in a window that has no step, over a tutorial of 500 steps of other
// windows with 10 conditions each, against std::find_if over a std::vector<std::u16string> of the 500 window
// ids: the refresh stays an id scan, so every open window may run it every frame. Reported as "ratio"
// (refresh time over the scan's), paired pass by pass.

#include "AlternatePasses.h"

#include "support/ScopedApplicationInfo.h"

#include "Tutorial/CurrentTutorial.h"
#include "Tutorial/Tutorial.h"
#include "Tutorial/TutorialWidget.h"

#include "vx/core/SettingsKey.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

constexpr int s_Steps = 500;
constexpr int s_Conditions = 10;

std::string TutorialGroup()
{
    std::string xml = "<tutorial>";
    for (int step = 0; step < s_Steps; ++step)
    {
        xml += "<s id=\"step" + std::to_string(step) + "\" window=\"window_" + std::to_string(step) + "\"><conditions>";
        for (int condition = 0; condition < s_Conditions; ++condition)
            xml += "<custom_command id=\"c" + std::to_string(condition) + "\"/>";
        xml += "</conditions><complete_actions><tutorial_click/></complete_actions></s>";
    }
    return xml + "</tutorial>";
}

void TutorialRefresh(benchmark::State& state)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    (void)info.Merge(TutorialGroup());
    game::CTutorial tutorial;
    game::CCurrentTutorial::Install([&tutorial] { return &tutorial; });
    const vx::misc::CPtr<game::CTutorialWidget> overlay = new game::CTutorialWidget();
    const vx::core::CSettingsKey window = vx::core::InternKey(vx::IdString("main_game_window"));

    std::vector<std::u16string> windowIds;
    for (int step = 0; step < s_Steps; ++step)
    {
        const std::string id = "window_" + std::to_string(step);
        windowIds.emplace_back(id.begin(), id.end());
    }
    const std::u16string wanted = u"main_game_window";

    const vx::bench::SPairSeconds seconds = vx::bench::AlternatePasses(
        state,
        [&]
        {
            overlay->Refresh(window);
            benchmark::DoNotOptimize(overlay->GetStep());
        },
        [&]
        {
            const auto found = std::find_if(windowIds.begin(), windowIds.end(),
                                            [&wanted](const std::u16string& id) { return id == wanted; });
            benchmark::DoNotOptimize(found);
        });
    state.counters["ratio"] = seconds.peer > 0 ? seconds.engine / seconds.peer : 0;
    game::CCurrentTutorial::Install(nullptr);
}
BENCHMARK(TutorialRefresh)->UseManualTime();

} // namespace
