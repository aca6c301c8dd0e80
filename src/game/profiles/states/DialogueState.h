#pragma once

#include "Core/Events/GameEventState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One dialogue: played or not, and the progress of its start triggers.
class CDialogueState final : public gamestate::CSavableGameState
{
public:
    CDialogueState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<bool> m_Complete{this, "complete"};
    gamestate::CSavableContainer<CGameEventState> m_Triggers{this, "triggers"};
};

} // namespace game
