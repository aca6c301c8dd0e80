/*
 * Works out what a finished level earns and the record to store, from the time, the coins and the
 * old record, which is left unchanged.
 */
#include "Game/UI/LevelResult.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game
{

SLevelResult ComputeLevelResult(int32_t seconds, int32_t coins, const CLevelInfo& level,
                                const CLevelState& old)
{
    SLevelResult result;
    result.m_Medal = level.GetMedal(seconds);
    result.m_Prize = level.GetPrizeFor(seconds);
    const bool gold = result.m_Medal == CLevelInfo::MedalGold;
    // Compares the count before this win: with an award of 1, the first gold (0 < 1) pays and the
    // second (1 < 1) does not, though both raise the count.
    result.m_PaysToken = gold && old.m_Tokens < level.GetTokenAward();
    result.m_NewBest = seconds < old.m_BestTime;

    result.m_Record = old;
    result.m_Record.m_Number = level.GetName();
    result.m_Record.m_Complete = true;
    result.m_Record.m_Prize = std::max<int32_t>(result.m_Medal, old.m_Prize);
    if (result.m_NewBest)
        result.m_Record.m_BestTime = seconds;
    if (gold)
        ++result.m_Record.m_Tokens;
    // Kept within the purse's range, whatever the level's money came to.
    result.m_ShopCoins =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{2} * coins, 0, std::numeric_limits<int32_t>::max()));
    return result;
}

} // namespace game
