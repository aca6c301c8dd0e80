#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// The truck; cost and progress only while it is on a trip (state 2).
class CCarState final : public gamestate::CSavableGameState
{
public:
    CCarState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavable<int> m_CarUpgrade{this, "car_upgrade"};
    gamestate::CSavable<int> m_CarState{this, "car_state"};
    gamestate::CSavable<bool> m_CarRacing{this, "car_racing"};
    gamestate::CSavable<int> m_CarCost{this, "car_cost"};
    gamestate::CSavable<int> m_CarProgressMax{this, "car_progress_max"};
    gamestate::CSavable<int> m_CarProgressValue{this, "car_progress_value"};
};

} // namespace game
