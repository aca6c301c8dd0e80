#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One predator: type 0 a bear, any other a ferret.
class CEnemyState final : public gamestate::CSavableGameState
{
public:
    CEnemyState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<int> m_EnemyType{this, "enemy_type"};
    gamestate::CSavable<int> m_EnemyTask{this, "enemy_task"};
    gamestate::CSavable<int> m_EnemyVictimsCount{this, "enemy_victims_count"};
    gamestate::CSavable<int> m_EnemyState{this, "enemy_state"};
};

} // namespace game
