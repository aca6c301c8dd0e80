// The farm's production chain, level 3 of the built game folder on the game suite's level harness:
// - its frame step in full production (both mills producing, the truck away, about 100 grass tiles, 30
//   products on the ground and a full depot's 40 shelf pictures), CLevelView::Update against qe::CScene::Update
//   of the same scene, with the heap allocations of a steady step;
// - the depot's shelves redrawn with 40 pictures against 40 clones of one picture of the scene added to it
//   (and the 40 of the pass before removed).
#include "AlternatePasses.h"
#include "LevelStepPair.h"

#include "Game/FarmHarness.h"

#include "Game/AreaProduce.h"
#include "Game/GameTypes.h"
#include "Game/houses/House.h"
#include "Game/objects/DepotItem.h"
#include "Game/objects/Product.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"

#include "qe/Scene.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

using game::test::CFarmHarness;

constexpr int32_t s_Frame = 16; // ms
constexpr int s_Level = 3;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The built content, where production, the truck's trip, the products' lives and the chickens' appetite
// last beyond any run, so that the level stays as busy as it was made.
game::test::SFarmContent EndlessContent()
{
    game::test::SFarmContent content = game::test::BuiltFarmContent();
    for (const char* time : {"5000", "4000", "3500", "6000"})
        ReplaceAll(content.m_Files["houses"], std::string("production_time=\"") + time + "\"",
                   "production_time=\"100000000\"");
    ReplaceAll(content.m_Files["products"], "life_time=\"15000\"", "life_time=\"0\"");
    ReplaceAll(content.m_Config, "horse_period=\"20000\"", "horse_period=\"100000000\"");
    // The chickens never grow hungry, so the grass stays.
    ReplaceAll(content.m_Files["pets"], "hungry_speed=\"0.004\"", "hungry_speed=\"0\"");
    return content;
}

// Level 3 in play with both mills producing, the truck away, grass on the meadow, eggs on the ground and a
// full depot; the animals cannot die.
class CProductionLevel
{
public:
    CProductionLevel() : m_Harness(EndlessContent(), 1)
    {
        game::CLevelView& view = m_Harness.Enter(s_Level);
        m_Harness.RunUntil([&] { return view.IsStarted(); }, s_Frame, 2000);
        view.SetImmortal(true);
        view.AddCoins(1000000);
        qe::CScene& scene = *view.GetScene();
        // The houses land after the depot.
        m_Harness.RunUntil(
            [&]
            {
                for (const game::CHouse* house : view.GetHouses())
                    if (house->m_State == game::CHouse::StateFalling || house->m_State == game::CHouse::StateNew)
                        return false;
                return true;
            },
            s_Frame, 2000);
        Fill();
        for (game::CHouse* house : view.GetHouses())
            if (!house->m_Backstage)
                house->Order();
        Fill();
        if (game::CCar* car = game::CCar::Find(scene))
            car->Send(50, 0);
        if (game::CAreaProduce* meadow = game::CAreaProduce::Find(scene))
        {
            for (int i = 0; i < 40 && meadow->GetTiles().size() < 100; ++i)
            {
                const vx::core::CVector2 point = meadow->GetRandomPoint();
                meadow->GrowGrass(int(point.X), int(point.Y));
            }
        }
        for (int i = 0; i < 30; ++i)
        {
            if (game::CProduct* product =
                    game::CProduct::Create(scene, vx::IdString("egg"), view.GetClearDropPoint()))
                view.AddProduct(product);
        }
        // The raw materials fly in and production begins.
        for (int i = 0; i < 100; ++i)
            m_Harness.Step(s_Frame);
        Fill();
    }

    CFarmHarness& Harness() { return m_Harness; }
    game::CLevelView& View() { return *m_Harness.View(); }
    game::CDepot* Depot() { return game::CDepot::Find(*View().GetScene()); }

    // Eggs into the depot until it is full.
    void Fill()
    {
        game::CDepot* const depot = Depot();
        if (!depot)
            return;
        game::CDepotItem egg = game::CGameTypes::Instance().GetProductItem(1);
        egg.SetCount(1);
        while (depot->HasRoomFor(egg) && depot->AddItem(egg))
            depot->ReceiveItem(egg);
    }

    bool IsBusy()
    {
        game::CLevelView& view = View();
        int producing = 0;
        for (const game::CHouse* house : view.GetHouses())
            producing += house->m_State == game::CHouse::StateProducing ? 1 : 0;
        const game::CCar* const car = game::CCar::Find(*view.GetScene());
        const game::CAreaProduce* const meadow = game::CAreaProduce::Find(*view.GetScene());
        game::CDepot* const depot = Depot();
        return producing == 2 && car && car->m_State == game::CCar::StateRacing && meadow &&
               meadow->GetTiles().size() >= 90 && view.Objects().GetGroundProducts().size() >= 30 && depot &&
               depot->GetShelfPictures().size() == 40;
    }

private:
    CFarmHarness m_Harness;
};

void BM_FarmProductionStep(benchmark::State& state)
{
    CProductionLevel level;
    if (!level.IsBusy())
    {
        state.SkipWithError("the level did not get busy");
        return;
    }
    vx::bench::CompareLevelStep(state, level.View(), level.Harness().Time(), s_Frame);
    state.counters["tiles"] =
        static_cast<double>(game::CAreaProduce::Find(*level.View().GetScene())->GetTiles().size());
}
BENCHMARK(BM_FarmProductionStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FarmProductionShelves(benchmark::State& state)
{
    CProductionLevel level;
    game::CDepot* const depot = level.Depot();
    if (!depot || depot->GetShelfPictures().size() != 40)
    {
        state.SkipWithError("the depot's shelves did not fill");
        return;
    }
    qe::CScene& scene = *level.View().GetScene();
    // A picture of the scene's own (its templates are its top-level objects).
    const vx::IdString picture("meadow");
    std::vector<qe::CSceneObject*> clones;
    const vx::bench::SPairSeconds seconds = vx::bench::AlternatePasses(
        state, [&] { depot->RefreshShelves(); },
        [&] {
            for (qe::CSceneObject* clone : clones)
                scene.RemoveObject(clone);
            clones.clear();
            for (int i = 0; i < 40; ++i)
            {
                std::unique_ptr<qe::CSceneObject> clone = scene.CloneObject(picture);
                if (!clone)
                    continue;
                clones.push_back(clone.get());
                scene.AddObject(std::move(clone));
            }
        },
        // A frame's flush of the queued additions and removals, as play does between refreshes.
        [&] { scene.Update(); });
    vx::bench::ReportRatio(state, seconds);
    if (clones.size() != 40 || depot->GetShelfPictures().size() != 40)
        state.SkipWithError("a pass placed fewer than 40 pictures");
}
BENCHMARK(BM_FarmProductionShelves)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
