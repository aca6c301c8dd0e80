#pragma once

#include "Game/states/FloatVectorState.h"

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// A sticker lying in the level; written with its initial values and never read back.
class CStickerOnLevelState final : public gamestate::CSavableGameState
{
public:
    CStickerOnLevelState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id)
    {
    }

    gamestate::CSavable<int> m_Id{this, "sticker_id"};
    gamestate::CSavable<int> m_WarningTime{this, "sticker_warning_time"};
    gamestate::CSavable<float> m_Z{this, "sticker_z"};
    gamestate::CSavable<bool> m_Warning{this, "sticker_warning"};
    gamestate::CSavable<bool> m_ParachuteDrop{this, "sticker_parachute_drop"};
    CFloatVectorState m_CenterPos{this, "sticker_center_pos"};
    CFloatVectorState m_FlyEndPos{this, "sticker_fly_end_pos"};
};

} // namespace game
