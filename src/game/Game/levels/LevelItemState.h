#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One level record of a profile as saved; "progress" is the level's number, by which records are
// matched.
class CLevelItemState final : public gamestate::CSavableGameState
{
public:
    CLevelItemState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<int> m_Progress{this, "progress"};
    gamestate::CSavable<bool> m_Complete{this, "complete"};
    gamestate::CSavable<int> m_BestTime{this, "best_time"};
    gamestate::CSavable<int> m_Prize{this, "prize"};
    gamestate::CSavable<int> m_Tokens{this, "tokens"};
};

} // namespace game
