/*
 * Saves a grass tile as its food value and centre point, with no index of its own, so its place in
 * the container identifies it.
 */
#pragma once

#include "Game/states/FloatVectorState.h"

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One grass tile.
class CFoodState final : public gamestate::CSavableGameState
{
public:
    CFoodState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<int> m_FoodVal{this, "food_val"};
    CFloatVectorState m_FoodCenterPos{this, "food_center_pos"};
};

} // namespace game
