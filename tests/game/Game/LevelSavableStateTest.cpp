/*
 * Takes a level state through its file form and checks what is written and what comes back. The
 * tests edit the inner state through GetBaseState and call Save and Load on the wrapper around it.
 * One compares the saved text with a golden, one stores another version number, and the last works
 * without a file and compares the keys of each state's table. The keys are the names under which
 * values are stored, so renaming one has to show up here.
 */
#include "Game/LevelSavableState.h"

#include "game/SaveStateSamples.h"
#include "game/StateFileFixture.h"
#include "game/StateKeys.h"

#include "gamestate/statebase/CrcProtectedState.h"

#include "support/GoldenText.h"
#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game
{
namespace
{

using LevelFile = gamestate::CCrcProtectedState<CLevelSavableState>;

// Adds nothing to the fixture; the type only gives these tests a suite name of their own.
class LevelSavableStateTest : public test::StateFileFixture
{
};

// The text that SaveAndResave returns must match the stored golden, so an intended change to a key
// or to a sample value needs the golden changed with it.
TEST_F(LevelSavableStateTest, FilledLevelWritesTheGoldenAndReadsItBack)
{
    LevelFile saved("level_state");
    test::FillLevel(saved.GetBaseState());
    EXPECT_TRUE(vx::test::MatchesGoldenText("savestate/level_state_full.json", SaveAndResave(saved)));
    // Matching text alone would not show that the load complained, so the log must also hold no
    // message about an attribute that couldn't be loaded.
    EXPECT_EQ(m_Log.CountContaining("Couldn't load attribute"), 0u);
}

// A version other than SAVE_VERSION is no load error: Load still answers LoadOk and hands the
// stored number back unchanged. Telling versions apart is therefore left to the code that calls
// Load.
TEST_F(LevelSavableStateTest, AnotherVersionLoadsAndReadsBack)
{
    LevelFile saved("level_state");
    test::FillLevel(saved.GetBaseState());
    // Set after FillLevel, so that the filling can't replace it.
    saved.GetBaseState().m_SaveVersion = 20150200;
    // Stops the test on failure, since the load below would have no fresh file to read.
    ASSERT_TRUE(saved.Save(File()));

    // A second object, so the version checked below can't be left over from the one that was
    // saved.
    LevelFile loaded("level_state");
    EXPECT_EQ(loaded.Load(File()), gamestate::LoadOk);
    EXPECT_EQ(loaded.GetBaseState().m_SaveVersion.Get(), 20150200);
    // Keeps the test meaningful: should SAVE_VERSION ever become 20150200, this line fails instead
    // of the test silently covering the current version.
    EXPECT_NE(loaded.GetBaseState().m_SaveVersion.Get(), SAVE_VERSION);
}

TEST_F(LevelSavableStateTest, EveryStateSavesTheKeysOfItsTable)
{
    // The rows below refer to states inside this object as well as to the separate ones. Default
    // values are enough, because the keys are what is compared.
    const LevelFile file("level_state");
    const CLevelSavableState& level = file.GetBaseState();
    const CProductState product;
    const CHouseState house;
    const CDepotItemState depotItem;
    const CFoodState food;
    const CBonusesLevelState bonus;
    const CGoalsLevelState goal;
    const CPetsLevelState pet;
    const CEnemyState enemy;
    test::ExpectTableKeys({
        {"level",
         level,
         {"SAVE_VERSION",
          "level_time",
          "level_time_ms",
          "level_coins",
          "level_is_enemy_clicked",
          "level_is_product_clicked",
          "level_is_careful",
          "level_is_well_clicked",
          "level_sticker_data",
          "level_bonuses",
          "level_goals",
          "level_pets",
          "level_start_pets",
          "level_flying_cats",
          "level_flying_dogs",
          "level_flying_pets",
          "level_products",
          "level_flying_products",
          "level_houses",
          "level_enemies",
          "level_flying_enemies",
          "level_well",
          "level_depot",
          "level_car",
          "level_plane",
          "level_area_produce"}},
        {"sticker",
         level.m_LevelStickerData,
         {"sticker_id", "sticker_warning_time", "sticker_z", "sticker_warning", "sticker_parachute_drop",
          "sticker_center_pos", "sticker_fly_end_pos"}},
        {"vector", product.m_ProductCenterPos, {"FVector_X", "FVector_Y"}},
        {"bonus", bonus, {"bonus_id", "bonus_count"}},
        {"goal", goal, {"goal_index", "goal_value"}},
        {"pet", pet, {"pet_type", "pet_is_hungry", "pet_is_goal"}},
        {"enemy", enemy, {"enemy_type", "enemy_task", "enemy_victims_count", "enemy_state"}},
        {"product",
         product,
         {"product_id", "product_warning_time", "product_z", "product_warning", "parachute_drop",
          "product_center_pos", "product_fly_end_pos"}},
        {"house",
         house,
         {"house_id", "house_level", "house_state", "house_backstage", "house_last_order", "house_progress",
          "house_heat_clicks", "house_heat_value", "house_last_release"}},
        {"well", level.m_LevelWell, {"well_upgrade", "well_volume", "well_autostate"}},
        {"depot", level.m_LevelDepot, {"depot_upgrade", "depot_items"}},
        {"depot item", depotItem, {"depot_item_size", "depot_item_image", "depot_sale_item"}},
        {"sale item",
         depotItem.m_DepotSaleItem,
         {"sale_item_type", "sale_item_name", "sale_item_buy_cost", "sale_item_cost", "sale_item_count",
          "sale_item_texture", "sale_item_small_texture", "sale_item_box_capacity",
          "sale_item_box_texture_id"}},
        {"car",
         level.m_LevelCar,
         {"car_upgrade", "car_state", "car_racing", "car_cost", "car_progress_max", "car_progress_value"}},
        {"plane",
         level.m_LevelPlane,
         {"plane_level", "plane_state", "is_plane_flying", "plane_cost", "plane_progress_max",
          "plane_progress_value", "plane_items"}},
        {"area", level.m_LevelAreaProduce, {"area_items"}},
        {"food", food, {"food_val", "food_center_pos"}},
    });
}

} // namespace
} // namespace game
