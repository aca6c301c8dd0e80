// The creatures of level 4 of the sample farm on the game suite's level harness: the frame step with 40
// production animals, 4 predators (one held in its cage, one breaking free), 2 dogs, 2 cats and the airplane
// away, CLevelView::Update against qe::CScene::Update of the same scene, with the heap allocations of a
// steady step. BM_FarmLevelStep is the level's step at the same count of animals and predators.
#include "LevelStepPair.h"

#include "Game/FarmHarness.h"

#include "Game/objects/SaleItem.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/ProductionPet.h"
#include "Game/service/Airplane.h"
#include "Game/service/Cage.h"

#include "qe/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using game::test::CFarmHarness;

constexpr int32_t s_Frame = 16; // ms
constexpr int s_Level = 4;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The sample farm whose level 4 cannot be won, whose cages hold until told to break and then take their
// time, whose airplane stays away and whose animals stay fed: the state the step is measured in lasts.
game::test::SFarmContent SteadyContent()
{
    game::test::SFarmContent content = game::test::SampleFarmContent();
    std::string& levels = content.m_Files["levels"];
    const size_t level = levels.find("<level Name=\"4\"");
    const size_t end = levels.find("</level>", level);
    if (level != std::string::npos && end != std::string::npos)
    {
        std::string definition = levels.substr(level, end - level);
        for (const char* goal : {"Type=\"1\"", "Type=\"3\"", "Type=\"32\""})
        {
            const size_t at = definition.find(std::string("<goal ") + goal);
            const size_t value = at == std::string::npos ? at : definition.find("Val=\"", at);
            if (value != std::string::npos)
                definition.replace(value, definition.find('"', value + 5) - value + 1, "Val=\"100000\"");
        }
        // Only the predators the benchmark drops in: none of the level's own.
        const size_t enemies = definition.find("<EnemyTimes>");
        const size_t enemiesEnd = definition.find("</EnemyTimes>");
        if (enemies != std::string::npos && enemiesEnd != std::string::npos)
            definition.erase(enemies, enemiesEnd + 13 - enemies);
        levels.replace(level, end - level, definition);
    }
    std::string& config = content.m_Config;
    for (const char* hold : {"hold_time=\"6000\"", "hold_time=\"8000\"", "hold_time=\"10000\"", "hold_time=\"12000\""})
        ReplaceAll(config, hold, "hold_time=\"0\"");
    for (const char* breaking : {"destroy_cage_time=\"2000\"", "destroy_cage_time=\"2500\"", "destroy_cage_time=\"3000\""})
        ReplaceAll(config, breaking, "destroy_cage_time=\"100000000\"");
    for (const char* fly : {"fly_time=\"20000\"", "fly_time=\"16000\"", "fly_time=\"12000\""})
        ReplaceAll(config, fly, "fly_time=\"100000000\"");
    // The animals never grow hungry (immortality keeps them from predators, not from hunger).
    for (const char* hunger : {"hungry_speed=\"0.004\"", "hungry_speed=\"0.003\""})
        ReplaceAll(content.m_Files["pets"], hunger, "hungry_speed=\"0\"");
    return content;
}

int ProductionAnimals(game::CLevelView& view)
{
    const std::vector<game::CPet*>& animals = view.Objects().GetAnimals();
    return static_cast<int>(std::count_if(animals.begin(), animals.end(), [](game::CPet* pet) {
        return dynamic_cast<game::CProductionPet*>(pet) != nullptr;
    }));
}

// Level 4 in play with the creatures of a busy farm; the animals cannot starve and the predators take no
// victims (task 0), so the counts hold while it runs.
class CCreaturesLevel
{
public:
    CCreaturesLevel() : m_Harness(SteadyContent(), 1)
    {
        game::CLevelView& view = m_Harness.Enter(s_Level);
        m_Harness.RunUntil([&] { return view.IsStarted(); }, s_Frame, 2000);
        view.SetImmortal(true);
        view.AddCoins(1000000);
        // Level 4 starts with two chickens and the pig.
        for (int i = 3; i < 40; ++i)
        {
            view.BuyChicken();
            m_Harness.Step(s_Frame);
        }
        for (int i = 0; i < 2; ++i)
        {
            view.BuyCat();
            view.BuyDog();
            m_Harness.Step(s_Frame);
        }
        m_Harness.RunUntil([&] { return view.Objects().GetArrivedCount() >= 44; }, s_Frame, 2000);
        for (int i = 0; i < 4; ++i)
            view.SpawnEnemy(0, i % 2);
        m_Harness.RunUntil([&] { return view.Objects().GetEnemies().size() == 4; }, s_Frame, 2000);
        for (int i = 0; i < 100; ++i)
            m_Harness.Step(s_Frame);
        const std::vector<game::CEnemy*>& enemies = view.Objects().GetEnemies();
        if (enemies.size() == 4)
        {
            enemies[0]->CageFully();
            enemies[1]->CageFully();
            if (enemies[1]->m_Cage)
                enemies[1]->m_Cage->StartBreaking();
        }
        if (game::CAirplane* airplane = game::CAirplane::Find(*view.GetScene()))
        {
            std::vector<game::CSaleItem> items;
            for (const auto& [type, item] : view.GetPlaneItems())
            {
                items.push_back(item);
                items.back().SetCount(1);
            }
            if (airplane->m_State == game::CAirplane::StateReady && !items.empty())
                airplane->Order(items, 0);
        }
        for (int i = 0; i < 50; ++i)
            m_Harness.Step(s_Frame);
    }

    CFarmHarness& Harness() { return m_Harness; }
    game::CLevelView& View() { return *m_Harness.View(); }
    bool IsBusy()
    {
        const game::CLevelObjects& objects = View().Objects();
        const game::CAirplane* airplane = game::CAirplane::Find(*View().GetScene());
        return ProductionAnimals(View()) == 40 && objects.GetDogs().size() == 2 && objects.GetCats().size() == 2 &&
               objects.GetEnemies().size() == 4 && airplane && airplane->m_State == game::CAirplane::StateFlying;
    }

private:
    CFarmHarness m_Harness;
};

void BM_FarmCreaturesStep(benchmark::State& state)
{
    CCreaturesLevel level;
    if (!level.IsBusy())
    {
        state.SkipWithError("the level did not fill");
        return;
    }
    vx::bench::CompareLevelStep(state, level.View(), level.Harness().Time(), s_Frame);
    if (!level.IsBusy())
        state.SkipWithError("the level emptied while it ran");
}
BENCHMARK(BM_FarmCreaturesStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
