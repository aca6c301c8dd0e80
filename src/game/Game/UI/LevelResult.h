#pragma once

#include "Game/levels/LevelInfo.h"
#include "Game/levels/LevelState.h"

#include <cstdint>

namespace game
{

// What one won level pays and records, decided once from its time and coins.
struct SLevelResult
{
    CLevelInfo::EMedal m_Medal = CLevelInfo::MedalBronze;
    // The stars paid: GoldPrize, SilverPrize or Prize of the medal.
    int32_t m_Prize = 0;
    // A gold result while the level still owes tokens: one token is paid and "bank" shows 1.
    bool m_PaysToken = false;
    // The time beats the recorded best time strictly.
    bool m_NewBest = false;
    // The level's record after the win: complete, the better medal, the better time, one more gold result.
    CLevelState m_Record;
    // The shop's coins after the level: twice the coins left in it.
    int32_t m_ShopCoins = 0;
};

// The result of finishing the level in `seconds` whole seconds with `coins` left, over its old record.
// Tokens follow the medal, never the prize's value, so a silver or bronze prize equal to the gold one pays
// no token.
SLevelResult ComputeLevelResult(int32_t seconds, int32_t coins, const CLevelInfo& level,
                                const CLevelState& old);

} // namespace game
