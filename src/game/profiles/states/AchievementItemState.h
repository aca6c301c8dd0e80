#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One award: its identifier, progress toward its target, whether its message was shown and its token
// reward taken.
class CAchievementItemState final : public gamestate::CSavableGameState
{
public:
    CAchievementItemState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<bool> m_TokensCollected{this, "tokens_collected"};
    gamestate::CSavable<int> m_Progress{this, "progress"};
    gamestate::CSavable<vx::IdString> m_Id{this, "id"};
    gamestate::CSavable<bool> m_IsShown{this, "is_shown"};
};

} // namespace game
