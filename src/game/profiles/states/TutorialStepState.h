#pragma once

#include "Core/Events/GameEventState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One tutorial step: done or not, and the progress of its conditions and completion actions.
class CTutorialStepState final : public gamestate::CSavableGameState
{
public:
    CTutorialStepState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<bool> m_Complete{this, "complete"};
    gamestate::CSavableContainer<CGameEventState> m_Conditions{this, "conditions"};
    gamestate::CSavableContainer<CGameEventState> m_Actions{this, "actions"};
};

} // namespace game
