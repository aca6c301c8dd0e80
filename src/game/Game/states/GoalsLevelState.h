#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One goal's progress, by its position in the level's goal list from 0.
class CGoalsLevelState final : public gamestate::CSavableGameState
{
public:
    CGoalsLevelState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<int> m_GoalIndex{this, "goal_index"};
    gamestate::CSavable<int> m_GoalValue{this, "goal_value"};
};

} // namespace game
