/*
 * Defines the record that a level save is written from and read into. Members register with the
 * state under a text key as they are constructed, so adding a member here adds it to the saved
 * data. The save writer fills the record and the restore reader takes it apart again, and both
 * depend on the same keys and version number.
 */
#pragma once

#include "Game/states/AreaProduceState.h"
#include "Game/states/BonusesLevelState.h"
#include "Game/states/CarState.h"
#include "Game/states/DepotState.h"
#include "Game/states/EnemyState.h"
#include "Game/states/GoalsLevelState.h"
#include "Game/states/HouseState.h"
#include "Game/states/PetsLevelState.h"
#include "Game/states/PlaneState.h"
#include "Game/states/ProductState.h"
#include "Game/states/StickerOnLevelState.h"
#include "Game/states/WellState.h"

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// The version every level file is written with; a file of another version is not restored.
constexpr int SAVE_VERSION = 20150201;

// A running level as the level view saves it into the profile folder's "<level>.json" (state id
// "level_state"). The level view fills and reads the members directly.
class CLevelSavableState final : public gamestate::CSavableGameState
{
public:
    CLevelSavableState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    // Checked by the level view before it reads the rest of the record; a mismatch makes the level
    // start afresh.
    gamestate::CSavable<int> m_SaveVersion{this, "SAVE_VERSION"};
    // The level clock in whole seconds, and the running time in milliseconds.
    gamestate::CSavable<int> m_LevelTime{this, "level_time"};
    // Taken from the clock's elapsed time, which also decides after a restore which enemies are
    // still to drop.
    gamestate::CSavable<int> m_LevelTimeMs{this, "level_time_ms"};
    gamestate::CSavable<int> m_LevelCoins{this, "level_coins"};
    gamestate::CSavable<bool> m_LevelIsEnemyClicked{this, "level_is_enemy_clicked"};
    gamestate::CSavable<bool> m_LevelIsProductClicked{this, "level_is_product_clicked"};
    gamestate::CSavable<bool> m_LevelIsCareful{this, "level_is_careful"};
    gamestate::CSavable<bool> m_LevelIsWellClicked{this, "level_is_well_clicked"};
    CStickerOnLevelState m_LevelStickerData{this, "level_sticker_data"};
    // Each element pairs a bonus type with its remaining time; an ended bonus is stored with 0.
    gamestate::CSavableContainer<CBonusesLevelState> m_LevelBonuses{this, "level_bonuses"};
    // Each element holds a goal's position in the level definition and its progress, not its type,
    // so reordering a level's goals would give saved progress to the wrong goal.
    gamestate::CSavableContainer<CGoalsLevelState> m_LevelGoals{this, "level_goals"};
    gamestate::CSavableContainer<CPetsLevelState> m_LevelPets{this, "level_pets"};
    gamestate::CSavableContainer<CPetsLevelState> m_LevelStartPets{this, "level_start_pets"};
    gamestate::CSavableContainer<CPetsLevelState> m_LevelFlyingCats{this, "level_flying_cats"};
    gamestate::CSavableContainer<CPetsLevelState> m_LevelFlyingDogs{this, "level_flying_dogs"};
    gamestate::CSavableContainer<CPetsLevelState> m_LevelFlyingPets{this, "level_flying_pets"};
    gamestate::CSavableContainer<CProductState> m_LevelProducts{this, "level_products"};
    gamestate::CSavableContainer<CProductState> m_LevelFlyingProducts{this, "level_flying_products"};
    // The order of the elements matters: houses that share an id are told apart on reading only by
    // their order here.
    gamestate::CSavableContainer<CHouseState> m_LevelHouses{this, "level_houses"};
    gamestate::CSavableContainer<CEnemyState> m_LevelEnemies{this, "level_enemies"};
    gamestate::CSavableContainer<CEnemyState> m_LevelFlyingEnemies{this, "level_flying_enemies"};
    // The service states are plain members, so they exist even when the scene has no such service;
    // the writer then leaves them as constructed.
    CWellState m_LevelWell{this, "level_well"};
    CDepotState m_LevelDepot{this, "level_depot"};
    CCarState m_LevelCar{this, "level_car"};
    CPlaneState m_LevelPlane{this, "level_plane"};
    CAreaProduceState m_LevelAreaProduce{this, "level_area_produce"};
};

} // namespace game
