/*
 * Saves one house's level, state, order, progress and heat figures as flat values, each under its
 * own key with this record as its parent.
 */
#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One house, matched to the level's houses by its identifier when restored.
class CHouseState final : public gamestate::CSavableGameState
{
public:
    // The parent is null and the name empty, so the record itself says nothing about which house
    // it holds; m_HouseId has to be filled for that.
    CHouseState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<vx::IdString> m_HouseId{this, "house_id"};
    gamestate::CSavable<int> m_HouseLevel{this, "house_level"};
    gamestate::CSavable<int> m_HouseState{this, "house_state"};
    gamestate::CSavable<bool> m_HouseBackstage{this, "house_backstage"};
    gamestate::CSavable<int> m_HouseLastOrder{this, "house_last_order"};
    gamestate::CSavable<int> m_HouseProgress{this, "house_progress"};
    gamestate::CSavable<int> m_HouseHeatClicks{this, "house_heat_clicks"};
    gamestate::CSavable<int> m_HouseHeatValue{this, "house_heat_value"};
    gamestate::CSavable<int> m_HouseLastRelease{this, "house_last_release"};
};

} // namespace game
