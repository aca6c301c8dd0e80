// The roulette's "config" group from any bytes, as the roulette window reads it: the bytes are the group's
// XML text, merged into the application information as at start-up. Its reel settings and prize records are
// read, three reels get the strip (at most 64 records of it) and spin with the settings dealt as a spin deals
// them, stepped on a clock of their own until they stop or a minute has gone; the three results are
// evaluated and their prize made.
#include "FuzzTarget.h"

#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"

#include "Misc/GameMath.h"
#include "map/Roulette/RouletteConfig.h"
#include "map/Roulette/RouletteItem.h"
#include "map/Roulette/RoulettePrize.h"
#include "map/Roulette/RouletteRollParams.h"
#include "map/Roulette/RouletteRollWidgetBase.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Random.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vx::test::CScopedTimeSystem time;
    vx::test::CScopedApplicationInfo info("<settings/>");
    (void)info.Merge(std::string_view(reinterpret_cast<const char*>(data), size));
    vx::misc::Srand(static_cast<uint32_t>(size));

    std::vector<game::CRouletteRollParams> sets;
    if (const vx::core::CSettingsGroup* params = game::FindRouletteConfig(vx::IdString("roulette_roll_params")))
        sets = game::ReadRollParams(*params);
    std::vector<game::CRouletteItem> items;
    if (const vx::core::CSettingsGroup* strip = game::FindRouletteConfig(vx::IdString("roulette_items")))
        items = game::ReadRouletteItems(*strip);
    if (items.size() > 64)
        items.resize(64);
    if (sets.empty() || items.empty())
        return 0;

    std::array<vx::misc::CPtr<game::CRouletteRollWidgetBase>, 3> reels;
    game::RouletteResults results;
    int stopped = 0;
    for (size_t reel = 0; reel < reels.size(); ++reel)
    {
        reels[reel] = new game::CRouletteRollWidgetBase();
        reels[reel]->SetSize(100.0f, 100.0f);
        reels[reel]->m_Rows = static_cast<int32_t>(items.size());
        for (const game::CRouletteItem& item : items)
        {
            const vx::misc::CPtr<game::CRouletteRollItemWidget> symbol = new game::CRouletteRollItemWidget();
            symbol->SetSize(100.0f, 100.0f);
            symbol->SetItem(item);
            reels[reel]->AddItem(symbol);
        }
        reels[reel]->SetStopCallback(
            [&, reel]
            {
                results[reel] = reels[reel]->GetResult()->GetItem();
                ++stopped;
            });
        const game::CRouletteRollParams& set = reel < sets.size() ? sets[reel] : sets.front();
        reels[reel]->Spin(static_cast<float>(game::RandomRange(set.m_VelocityMin, set.m_VelocityMax)),
                          static_cast<float>(set.m_Screw),
                          set.m_Decrement > 0 ? static_cast<uint32_t>(set.m_Decrement) : 0u);
    }
    for (int frame = 0; frame < 3750 && stopped < 3; ++frame)
    {
        time.Advance(16);
        for (const vx::misc::CPtr<game::CRouletteRollWidgetBase>& reel : reels)
            reel->Update();
    }
    const int code = game::EvaluatePrize(results);
    (void)game::MakeRoulettePrize(code, results);
    return 0;
}
