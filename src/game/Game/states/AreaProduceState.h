#pragma once

#include "Game/states/FoodState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"

namespace game
{

// The grass area: one element per tile, in the area's order.
class CAreaProduceState final : public gamestate::CSavableGameState
{
public:
    CAreaProduceState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavableContainer<CFoodState> m_AreaItems{this, "area_items"};
};

} // namespace game
