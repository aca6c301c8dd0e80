// The running farm level, level 2 of the sample farm on the game suite's level harness:
// - its frame step with 40 animals, 4 predators and 30 products on the ground, CLevelView::Update against
//   qe::CScene::Update of the same scene, with the steps that autosave and the steady steps apart;
// - its start restoring a full save against creating the quest level "GameLevel" alone;
// - its autosave of those lists against the save file's write of the same state.
#include "AlternatePasses.h"
#include "LevelStepPair.h"

#include "Game/FarmHarness.h"

#include "Game/LevelSaveWriter.h"
#include "Game/objects/Product.h"
#include "Game/LevelSavableState.h"

#include "gamestate/statebase/CrcProtectedState.h"
#include "qe/Level.h"
#include "qe/QuestDataFactory.h"
#include "qe/Scene.h"

#include <benchmark/benchmark.h>


#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace
{

using game::test::CFarmHarness;

constexpr int32_t s_Frame = 16; // ms
constexpr int s_Level = 2;

// The sample farm whose level 2 wants a thousand animals, so that buying forty does not win it.
game::test::SFarmContent UnwinnableContent()
{
    game::test::SFarmContent content = game::test::SampleFarmContent();
    std::string& levels = content.m_Files["levels"];
    const std::string goal = R"(<goal Type="32" Val="5"/>)";
    if (const size_t at = levels.find(goal); at != std::string::npos)
        levels.replace(at, goal.size(), R"(<goal Type="32" Val="1000"/>)");
    return content;
}

// Level 2 in play with the animals, predators and ground products of a busy farm; the animals cannot die.
class CBusyLevel
{
public:
    CBusyLevel() : m_Harness(UnwinnableContent(), 1)
    {
        game::CLevelView& view = m_Harness.Enter(s_Level);
        m_Harness.RunUntil([&] { return view.IsStarted(); }, s_Frame, 2000);
        view.SetImmortal(true);
        view.AddCoins(1000000);
        for (int i = view.Objects().GetArrivedCount(); i < 40; ++i)
        {
            view.BuyChicken();
            m_Harness.Step(s_Frame);
        }
        m_Harness.RunUntil([&] { return view.Objects().GetArrivedCount() >= 40; }, s_Frame, 2000);
        for (int i = 0; i < 4; ++i)
            view.SpawnEnemy(0, i % 2);
        for (int i = 0; i < 30; ++i)
        {
            if (game::CProduct* product = game::CProduct::Create(*view.GetScene(), vx::IdString("egg"),
                                                                   view.GetClearDropPoint()))
                view.AddProduct(product);
        }
        m_Harness.RunUntil([&] { return view.Objects().GetEnemies().size() == 4; }, s_Frame, 2000);
        for (int i = 0; i < 100; ++i)
            m_Harness.Step(s_Frame);
    }

    CFarmHarness& Harness() { return m_Harness; }
    game::CLevelView& View() { return *m_Harness.View(); }
    bool IsBusy()
    {
        const game::CLevelObjects& objects = View().Objects();
        return objects.GetArrivedCount() >= 40 && objects.GetEnemies().size() == 4 &&
               objects.GetGroundProducts().size() >= 30;
    }

private:
    CFarmHarness m_Harness;
};

void BM_FarmLevelStep(benchmark::State& state)
{
    CBusyLevel level;
    if (!level.IsBusy())
    {
        state.SkipWithError("the level did not fill");
        return;
    }
    vx::bench::CompareLevelStep(state, level.View(), level.Harness().Time(), s_Frame);
}
BENCHMARK(BM_FarmLevelStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Restoring the busy level's save as the level starts, against creating the quest level alone.
void BM_FarmLevelStart(benchmark::State& state)
{
    CBusyLevel level;
    level.View().Save();
    level.Harness().Leave();
    CFarmHarness& harness = level.Harness();
    const std::filesystem::path file = harness.LevelFile(s_Level);
    // One window for every start: only the view is built, restored and destroyed.
    game::test::CFakeLevelWindow window;
    const game::CLevelInfo& definition = harness.Levels().Get(s_Level);
    const vx::bench::SPairSeconds seconds = vx::bench::AlternatePasses(
        state,
        [&] {
            std::optional<game::CLevelView> view(std::in_place, window, definition);
            view->Activate();
            view->Start();
            benchmark::DoNotOptimize(view->GetScene());
        },
        [&] {
            const std::unique_ptr<qe::CLevel> quest = qe::GetQuestDataFactory()->CreateLevel("GameLevel", nullptr);
            benchmark::DoNotOptimize(quest.get());
        });
    vx::bench::ReportRatio(state, seconds);
    if (!std::filesystem::exists(file))
        state.SkipWithError("the save went");
}
BENCHMARK(BM_FarmLevelStart)->UseManualTime()->Unit(benchmark::kMillisecond);

// The autosave of the busy level (its lists into the state, signed and written) against the save file's
// write of the same state alone.
void BM_FarmLevelAutosave(benchmark::State& state)
{
    CBusyLevel level;
    game::CLevelView& view = level.View();
    gamestate::CCrcProtectedState<game::CLevelSavableState> filled("level_state");
    game::CLevelSaveWriter(view).Write(filled.GetBaseState());
    const vx::CPathString path(level.Harness().LevelFile(s_Level).u16string());
    const vx::bench::SPairSeconds seconds = vx::bench::AlternatePasses(
        state, [&] { view.Save(); }, [&] { benchmark::DoNotOptimize(filled.Save(path)); });
    vx::bench::ReportRatio(state, seconds);
}
BENCHMARK(BM_FarmLevelAutosave)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
