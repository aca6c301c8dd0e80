// The level table and the goal descriptors from any bytes: the text before the first zero byte is the
// resource "levels", the rest "goals". The table reads its levels as at start-up, the descriptors are
// loaded, and every level's goals, medals and lists are read as the map and the level view read them.
#include "FuzzTarget.h"
#include "InputParts.h"

#include "Game/GameTypes.h"
#include "Game/levels/LevelGoal.h"
#include "Game/levels/LevelTable.h"

#include "vx/core/Settings.h"

#include <memory>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(data, size, 2);
    vx::core::CSettings levels;
    (void)levels.LoadXmlText(parts[0].data(), parts[0].size(), vx::CPathString(u"levels"));
    vx::core::CSettings goals;
    if (parts.size() > 1)
        (void)goals.LoadXmlText(parts[1].data(), parts[1].size(), vx::CPathString(u"goals"));

    auto table = std::make_unique<game::CLevelTable>();
    table->Load(levels);
    game::CLevelGoal::LoadDescriptors(goals);
    game::CGameTypes& types = game::CGameTypes::Instance();
    types.SetLevels(table.get());
    for (int n = 1; n <= game::CLevelTable::Count; ++n)
    {
        const game::CLevelInfo& level = table->Get(n);
        (void)types.FindLevel(level.GetName());
        (void)level.GetPrizeFor(level.GetGoldTime());
        (void)level.GetPrizeFor(level.GetSilverTime());
        // Only levels with descriptors build goals: without any the resource would be looked for.
        if (!game::CLevelGoal::Descriptors().empty())
            for (const game::CLevelInfo::SGoal& goal : level.GetGoals())
                (void)game::CLevelGoal(goal.m_Type, goal.m_Val).GetTip();
        for (const game::CLevelInfo::SEnemyTime& enemy : level.GetEnemyTimes())
            (void)static_cast<int>(enemy.m_Time); // the level view's delay: defined for every time read
    }
    types.SetLevels(nullptr);
    return 0;
}
