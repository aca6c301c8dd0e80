// The shop's catalogue as the profiles read it: every profile's shop reads the resources "shop" and "houses"
// of the game's pack when it is built, so a folder of 15 players reads them 15 times. Each iteration starts
// the game's application over a fake shell from the game folder and draws its first main-menu frame (the
// peer), then builds 15 shops in it: ms of each and their ratio (goal: at most 0.1).
#include "RunningGame.h"

#include "Shop/Shop.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int kProfiles = 15;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_ShopCatalogueForFifteenProfiles(benchmark::State& state)
{
    double menuMs = 0, catalogueMs = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        vx::bench::CRunningGame game;
        if (!game.Started())
        {
            state.SkipWithError("the game's application did not start");
            return;
        }
        game.Frame();
        const double menu = MsSince(start);
        start = Clock::now();
        size_t items = 0;
        for (int profile = 0; profile < kProfiles; ++profile)
        {
            const game::CShop shop;
            items += shop.GetAnimals().size() + shop.GetHouses().size() + shop.GetServices().size() +
                     shop.GetBonuses().size();
        }
        const double catalogue = MsSince(start);
        benchmark::DoNotOptimize(items);
        if (items == 0)
        {
            state.SkipWithError("the game's pack has no shop catalogue");
            return;
        }
        menuMs += menu;
        catalogueMs += catalogue;
        state.SetIterationTime((menu + catalogue) / 1000.0);
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["menu_first_frame_ms"] = menuMs / passes;
    state.counters["catalogue_ms"] = catalogueMs / passes;
    state.counters["catalogue/menu"] = menuMs > 0 ? catalogueMs / menuMs : 0;
}
BENCHMARK(BM_ShopCatalogueForFifteenProfiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
