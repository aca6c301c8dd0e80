/*
 * Stores the tutorial's progress as a kind tag, an overall completion flag and a container of step
 * states, where a step in turn keeps its own flag and its condition and action states.
 */
#pragma once

#include "profiles/states/TutorialStepState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// The tutorial's progress, tagged with CSavesManager::Magics::Tutorial.
class CTutorialState final : public gamestate::CSavableGameState
{
public:
    CTutorialState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavable<int> m_Magic{this, "magic"};
    gamestate::CSavable<bool> m_Complete{this, "complete"};
    gamestate::CSavableContainer<CTutorialStepState> m_Steps{this, "steps"};
};

} // namespace game
