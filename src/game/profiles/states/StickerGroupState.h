#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// A sticker group of the profile; kept as loaded, filled by nothing.
class CStickerGroupState final : public gamestate::CSavableGameState
{
public:
    CStickerGroupState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<int> m_GroupId{this, "group_id"};
    gamestate::CSavable<bool> m_TokensCollected{this, "tokens_collected"};
};

} // namespace game
