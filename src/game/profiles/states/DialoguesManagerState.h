/*
 * Lays out the saved dialogue progress as a node under its parent: a kind tag, an overall
 * completion flag and a container of per-dialogue states, with every field given its owner and its
 * key.
 */
#pragma once

#include "profiles/states/DialogueState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// The dialogues' progress, tagged with CSavesManager::Magics::Dialogues.
class CDialoguesManagerState final : public gamestate::CSavableGameState
{
public:
    CDialoguesManagerState(gamestate::ISavable* parent, const vx::IdString& id)
        : CSavableGameState(parent, id)
    {
    }

    gamestate::CSavable<int> m_Magic{this, "magic"};
    gamestate::CSavable<bool> m_Complete{this, "complete"};
    gamestate::CSavableContainer<CDialogueState> m_Dialogues{this, "dialogues"};
};

} // namespace game
