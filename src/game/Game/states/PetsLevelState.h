#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One animal: its type (4 a cat, 5 a dog, others production animals), and for production animals their
// hunger value and goal flag.
class CPetsLevelState final : public gamestate::CSavableGameState
{
public:
    CPetsLevelState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<int> m_PetType{this, "pet_type"};
    gamestate::CSavable<float> m_PetIsHungry{this, "pet_is_hungry"};
    gamestate::CSavable<bool> m_PetIsGoal{this, "pet_is_goal"};
};

} // namespace game
