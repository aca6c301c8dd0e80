#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One entry of the level's bonus table: a bonus type and its count.
class CBonusesLevelState final : public gamestate::CSavableGameState
{
public:
    CBonusesLevelState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<int> m_BonusId{this, "bonus_id"};
    gamestate::CSavable<int> m_BonusCount{this, "bonus_count"};
};

} // namespace game
