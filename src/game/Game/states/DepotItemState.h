/*
 * Saves a depot goods type as a size and an image name next to a nested sale item, which keeps its
 * own fields under the key "depot_sale_item".
 */
#pragma once

#include "Game/states/SaleItemState.h"

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One goods type in the depot.
class CDepotItemState final : public gamestate::CSavableGameState
{
public:
    CDepotItemState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<float> m_DepotItemSize{this, "depot_item_size"};
    gamestate::CSavable<vx::IdString> m_DepotItemImage{this, "depot_item_image"};
    CSaleItemState m_DepotSaleItem{this, "depot_sale_item"};
};

} // namespace game
