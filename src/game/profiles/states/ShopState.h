/*
 * Groups three saved integer balances and a container of per-item states under one parent node; an
 * item state carries its own id, so it can be matched by id rather than by position.
 */
#pragma once

#include "profiles/states/ShopItemState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// The purse and the shop items' upgrade levels.
class CShopState final : public gamestate::CSavableGameState
{
public:
    CShopState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavable<int> m_Stars{this, "stars"};
    gamestate::CSavable<int> m_Tokens{this, "tokens"};
    gamestate::CSavable<int> m_Coins{this, "coins"};
    gamestate::CSavableContainer<CShopItemState> m_Items{this, "items"};
};

} // namespace game
