/*
 * Saves two floats as a nested record under the parent and key its owner gives, so one record can
 * hold several points.
 */
#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// A point in scene coordinates.
class CFloatVectorState final : public gamestate::CSavableGameState
{
public:
    CFloatVectorState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavable<float> m_X{this, "FVector_X"};
    gamestate::CSavable<float> m_Y{this, "FVector_Y"};
};

} // namespace game
