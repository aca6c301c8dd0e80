#pragma once

#include "Game/levels/LevelItemState.h"
#include "profiles/states/AchievementItemState.h"
#include "profiles/states/DialoguesManagerState.h"
#include "profiles/states/ShopState.h"
#include "profiles/states/StickerGroupState.h"
#include "profiles/states/StickerItemState.h"
#include "profiles/states/TutorialState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"
#include "gamestate/statebase/marshal/WideText.h"

namespace game
{

// One player profile as "profile.json" holds it (state id "state"). The profile fills it before every save
// and copies it out after a load; "stickers" and "sticker_groups" keep what the last load put there.
class CProfileState final : public gamestate::CSavableGameState
{
public:
    CProfileState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    gamestate::CSavable<gamestate::marshal::WideText> m_Name{this, "name"};
    gamestate::CSavable<vx::IdString> m_Uid{this, "uid"};
    // True makes the profile reset itself when loaded; a file the game writes always says false.
    gamestate::CSavable<bool> m_New{this, "new"};
    gamestate::CSavable<unsigned int> m_LastLevel{this, "last_level"};
    // Written for the reader's information; the levels alone count when loading.
    gamestate::CSavable<unsigned int> m_CompleteLevelsCount{this, "complete_levels_count"};
    gamestate::CSavable<unsigned int> m_MusicVol{this, "music_vol"};
    gamestate::CSavable<unsigned int> m_SoundVol{this, "sound_vol"};
    // The custom-cursor switch: true means the game's own cursors, whatever the key says.
    gamestate::CSavable<bool> m_SystemCursors{this, "system_cursors"};
    gamestate::CSavable<bool> m_ComicsShown{this, "comics_shown"};
    gamestate::CSavableContainer<CStickerItemState> m_Stickers{this, "stickers"};
    gamestate::CSavableContainer<CStickerGroupState> m_StickerGroups{this, "sticker_groups"};
    gamestate::CSavableContainer<CAchievementItemState> m_Achievements{this, "achievements"};
    gamestate::CSavableContainer<CLevelItemState> m_Levels{this, "levels"};
    CTutorialState m_Tutorial{this, "tutorial"};
    CDialoguesManagerState m_Dialogues{this, "dialogues"};
    CShopState m_Shop{this, "shop"};
};

} // namespace game
