/*
 * Saves the airplane's level, state, cost and progress as single values beside a container of the
 * sale items on order.
 */
#pragma once

#include "Game/states/SaleItemState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// The airplane; progress and the ordered items only while it flies in (state 3).
class CPlaneState final : public gamestate::CSavableGameState
{
public:
    CPlaneState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavable<int> m_PlaneLevel{this, "plane_level"};
    // Check this before using the progress or the items: they describe a flight only when it is 3,
    // so zeros or an empty container in another state do not mean a flight without cargo.
    gamestate::CSavable<int> m_PlaneState{this, "plane_state"};
    gamestate::CSavable<bool> m_IsPlaneFlying{this, "is_plane_flying"};
    gamestate::CSavable<int> m_PlaneCost{this, "plane_cost"};
    gamestate::CSavable<int> m_PlaneProgressMax{this, "plane_progress_max"};
    gamestate::CSavable<int> m_PlaneProgressValue{this, "plane_progress_value"};
    gamestate::CSavableContainer<CSaleItemState> m_PlaneItems{this, "plane_items"};
};

} // namespace game
