#pragma once

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// The saved progress of one data-driven trigger: its count and the states of its inner events, in their
// order (list elements, without identifier).
class CGameEventState final : public gamestate::CSavableGameState
{
public:
    CGameEventState() : CGameEventState(vx::IdString(), nullptr) {}
    CGameEventState(const vx::IdString& id, gamestate::ISavable* parent) : CSavableGameState(parent, id) {}

    gamestate::CSavable<int> m_RealQuantity{this, "real_quantity"};
    gamestate::CSavableContainer<CGameEventState> m_Events{this, "events"};
};

} // namespace game
