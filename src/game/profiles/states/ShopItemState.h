/*
 * Holds one saved shop entry, an id with its upgrade number, constructible without arguments as an
 * element of CShopState's item container.
 */
#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One shop item's upgrade level.
class CShopItemState final : public gamestate::CSavableGameState
{
public:
    CShopItemState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<vx::IdString> m_Id{this, "id"};
    gamestate::CSavable<int> m_Upgrade{this, "upgrade"};
};

} // namespace game
