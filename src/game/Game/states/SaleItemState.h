/*
 * Saves a tradeable item, from its name and costs to its textures and box data, for owners that
 * nest it or keep it in a container.
 */
#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One tradeable item with its count: a depot item's goods, or an element of the airplane's order.
class CSaleItemState final : public gamestate::CSavableGameState
{
public:
    // Delegates with a null parent and an empty name, which suits an element of a container such
    // as the airplane's order. The depot item uses the other constructor, since its single nested
    // item needs a parent and a key.
    CSaleItemState() : CSaleItemState(nullptr, vx::IdString()) {}
    CSaleItemState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavable<int> m_SaleItemType{this, "sale_item_type"};
    gamestate::CSavable<vx::IdString> m_SaleItemName{this, "sale_item_name"};
    gamestate::CSavable<int> m_SaleItemBuyCost{this, "sale_item_buy_cost"};
    gamestate::CSavable<int> m_SaleItemCost{this, "sale_item_cost"};
    gamestate::CSavable<int> m_SaleItemCount{this, "sale_item_count"};
    gamestate::CSavable<vx::IdString> m_SaleItemTexture{this, "sale_item_texture"};
    gamestate::CSavable<vx::IdString> m_SaleItemSmallTexture{this, "sale_item_small_texture"};
    gamestate::CSavable<int> m_SaleItemBoxCapacity{this, "sale_item_box_capacity"};
    gamestate::CSavable<vx::IdString> m_SaleItemBoxTextureId{this, "sale_item_box_texture_id"};
};

} // namespace game
