#pragma once

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// A sticker of the profile; kept as loaded, filled by nothing.
class CStickerItemState final : public gamestate::CSavableGameState
{
public:
    CStickerItemState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<int> m_Id{this, "id"};
    gamestate::CSavable<bool> m_Collected{this, "collected"};
    gamestate::CSavable<bool> m_ShowOnMap{this, "show_on_map"};
    gamestate::CSavable<int> m_LevelToShow{this, "level_to_show"};
    gamestate::CSavable<int> m_GamesLeft{this, "games_left"};
    gamestate::CSavable<bool> m_ShownInGame{this, "shown_in_game"};
};

} // namespace game
