#pragma once

#include "Game/states/DepotItemState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// The depot: its upgrade and one element per goods type.
class CDepotState final : public gamestate::CSavableGameState
{
public:
    CDepotState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavable<int> m_DepotUpgrade{this, "depot_upgrade"};
    gamestate::CSavableContainer<CDepotItemState> m_DepotItems{this, "depot_items"};
};

} // namespace game
