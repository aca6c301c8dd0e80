/*
 * Saves the well's upgrade, water volume and auto state as three flat values, which CWell fills in
 * SaveState and takes back in RestoreState.
 */
#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// The well.
class CWellState final : public gamestate::CSavableGameState
{
public:
    CWellState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavable<int> m_WellUpgrade{this, "well_upgrade"};
    gamestate::CSavable<float> m_WellVolume{this, "well_volume"};
    gamestate::CSavable<int> m_WellAutostate{this, "well_autostate"};
};

} // namespace game
