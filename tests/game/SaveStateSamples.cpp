/*
 * Fills a level state and two profile states with fixed sample values, built from constants and
 * loop indices, so filling a fresh object gives the same content on each call. The profile fillers
 * build on each other: FillFullProfile first runs FillNewProfile, then overwrites the fields that
 * differ and adds the lists a new profile lacks. Apart from the profile's level records, which
 * FillFullProfile clears first, lists are only added to, so the caller should pass a state whose
 * lists are empty.
 */
#include "game/SaveStateSamples.h"

#include "Game/levels/LevelState.h"
#include "profiles/states/SavesManager.h"

#include <string>
#include <utility>

namespace game::test
{
namespace
{

void FillPosition(CFloatVectorState& position, float x, float y)
{
    position.m_X = x;
    position.m_Y = y;
}

// Both costs follow from the type, so items stay distinguishable: type 101 gives a buy cost of
// 1010 and a cost of 707.
void FillSaleItem(CSaleItemState& item, int type, const char* name, int count)
{
    item.m_SaleItemType = type;
    item.m_SaleItemName = vx::IdString(name);
    item.m_SaleItemBuyCost = 10 * type;
    item.m_SaleItemCost = 7 * type;
    item.m_SaleItemCount = count;
    // Each texture id starts from a fresh id of the name, so the suffixes do not pile up: "egg"
    // gives "egg_pic" and "egg_small".
    item.m_SaleItemTexture = vx::IdString(name).Append("_pic");
    item.m_SaleItemSmallTexture = vx::IdString(name).Append("_small");
    item.m_SaleItemBoxCapacity = 4;
    item.m_SaleItemBoxTextureId = vx::IdString("box_wood");
}

} // namespace

void FillLevel(CLevelSavableState& level)
{
    level.m_SaveVersion = SAVE_VERSION;
    // The two times agree: 187433 divided by 1000 and cut to a whole number is 187. Change them
    // together.
    level.m_LevelTime = 187;
    level.m_LevelTimeMs = 187433;
    level.m_LevelCoins = 1250;
    level.m_LevelIsProductClicked = true;
    level.m_LevelIsCareful = true;
    // Counts run 0, 2, 4, 6, 8, 10, so the first entry covers a bonus that is listed with a count
    // of zero.
    for (int bonus = 0; bonus < 6; ++bonus)
    {
        CBonusesLevelState& entry = level.m_LevelBonuses.Add();
        entry.m_BonusId = bonus;
        entry.m_BonusCount = bonus * 2;
    }
    for (int goal = 0; goal < 3; ++goal)
    {
        CGoalsLevelState& entry = level.m_LevelGoals.Add();
        entry.m_GoalIndex = goal;
        entry.m_GoalValue = 5 + goal;
    }
    // Each list goes with the number of pets to add, 15 in all. The pointers do double duty: they
    // say where to add and, in the loop, which list it is.
    const std::pair<gamestate::CSavableContainer<CPetsLevelState>*, int> pets[] = {
        {&level.m_LevelPets, 8},
        {&level.m_LevelStartPets, 3},
        {&level.m_LevelFlyingCats, 1},
        {&level.m_LevelFlyingDogs, 1},
        {&level.m_LevelFlyingPets, 2}};
    for (const auto& [list, count] : pets)
    {
        for (int i = 0; i < count; ++i)
        {
            CPetsLevelState& pet = list->Add();
            // The list is recognised by its address. Flying cats get type 4 and flying dogs type
            // 5, while the other lists cycle through 1, 2, 3, so the eight pets of m_LevelPets get
            // 1, 2, 3, 1, 2, 3, 1, 2.
            pet.m_PetType = list == &level.m_LevelFlyingCats   ? 4
                            : list == &level.m_LevelFlyingDogs ? 5
                                                               : 1 + i % 3;
            // Multiples of 0.125 are exact in a float, up to 0.875 for the eighth pet.
            pet.m_PetIsHungry = 0.125f * static_cast<float>(i);
            pet.m_PetIsGoal = i % 2 == 0;
        }
    }
    for (int i = 0; i < 5; ++i)
    {
        // The first four products go to the level's list and the fifth, i == 4, to the flying one.
        // Only that fifth product has the parachute flag and an end position other than zero, and
        // only product 1 has a warning with a time.
        CProductState& product = (i < 4 ? level.m_LevelProducts : level.m_LevelFlyingProducts).Add();
        product.m_ProductId = vx::IdString(i % 2 ? "egg" : "milk");
        product.m_ProductWarning = i == 1;
        product.m_ProductWarningTime = i == 1 ? 1500 : 0;
        // Unlike the pets' values, steps of 0.1 have no exact float form, so these carry rounding.
        product.m_ProductZ = 0.1f * static_cast<float>(i);
        product.m_ParachuteDrop = i == 4;
        FillPosition(product.m_ProductCenterPos, 300.5f + 40.0f * static_cast<float>(i), 712.25f);
        FillPosition(product.m_ProductFlyEndPos, i == 4 ? 1010.0f : 0.0f, i == 4 ? 900.0f : 0.0f);
    }
    for (int i = 0; i < 6; ++i)
    {
        CHouseState& house = level.m_LevelHouses.Add();
        // Ids run from "house_0" to "house_5". States take each value from 0 to 5 once, while
        // levels repeat 0, 1, 2.
        house.m_HouseId = vx::IdString("house_").Append(std::to_string(i).c_str());
        house.m_HouseLevel = i % 3;
        house.m_HouseState = i;
        house.m_HouseProgress = 250 * i;
        // Only the last two houses get an order and heat values; the other four keep what a newly
        // added record holds.
        if (i == 4 || i == 5)
        {
            house.m_HouseLastOrder = 2;
            house.m_HouseHeatClicks = 3;
            house.m_HouseHeatValue = 41;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        // Types 0 and 1 go to the level's list, type 2 to the flying one.
        CEnemyState& enemy = (i < 2 ? level.m_LevelEnemies : level.m_LevelFlyingEnemies).Add();
        enemy.m_EnemyType = i;
        enemy.m_EnemyTask = 1;
        enemy.m_EnemyVictimsCount = i;
        enemy.m_EnemyState = 2;
    }
    level.m_LevelWell.m_WellUpgrade = 2;
    level.m_LevelWell.m_WellVolume = 0.75f;
    level.m_LevelDepot.m_DepotUpgrade = 1;
    for (int i = 0; i < 3; ++i)
    {
        CDepotItemState& item = level.m_LevelDepot.m_DepotItems.Add();
        item.m_DepotItemSize = 1.0f + 0.5f * static_cast<float>(i);
        item.m_DepotItemImage = vx::IdString(i == 0 ? "depot_egg" : i == 1 ? "depot_milk" : "depot_wool");
        // Types 100 to 102 keep the depot's items apart from the plane's types 1 and 2. The egg
        // gets costs 1000 and 700 and a count of 3.
        FillSaleItem(item.m_DepotSaleItem, 100 + i, i == 0 ? "egg" : i == 1 ? "milk" : "wool", 3 + i);
    }
    level.m_LevelCar.m_CarUpgrade = 1;
    level.m_LevelCar.m_CarState = 2;
    level.m_LevelCar.m_CarRacing = true;
    level.m_LevelCar.m_CarCost = 340;
    // The progress value stays below its maximum here and for the plane, so both trips are
    // unfinished.
    level.m_LevelCar.m_CarProgressMax = 12000;
    level.m_LevelCar.m_CarProgressValue = 4000;
    level.m_LevelPlane.m_PlaneLevel = 1;
    level.m_LevelPlane.m_PlaneState = 3;
    level.m_LevelPlane.m_IsPlaneFlying = true;
    level.m_LevelPlane.m_PlaneProgressMax = 9000;
    level.m_LevelPlane.m_PlaneProgressValue = 1200;
    FillSaleItem(level.m_LevelPlane.m_PlaneItems.Add(), 1, "chicken", 2);
    FillSaleItem(level.m_LevelPlane.m_PlaneItems.Add(), 2, "cow", 1);
    // Lays 24 tiles out as 6 columns by 4 rows. The row needs the whole-number division before the
    // cast: tile 13 is column 1, row 2, at (100, 160), with food value 1.
    for (int tile = 0; tile < 24; ++tile)
    {
        CFoodState& food = level.m_LevelAreaProduce.m_AreaItems.Add();
        food.m_FoodVal = tile % 4;
        FillPosition(food.m_FoodCenterPos, 100.0f * static_cast<float>(tile % 6),
                     80.0f * static_cast<float>(tile / 6));
    }
}

void FillNewProfile(CProfileState& state)
{
    state.m_Name = gamestate::marshal::WideText(u"Player");
    state.m_Uid = vx::IdString("k3v9x0qa");
    state.m_LastLevel = 1u;
    state.m_MusicVol = 70u;
    state.m_SoundVol = 70u;
    // Level numbers start at 1 and include LEVELS_COUNT. Nothing is set on the record, so each
    // level is written as a newly made CLevelState has it.
    for (int level = 1; level <= LEVELS_COUNT; ++level)
        CLevelState(level).Write(state.m_Levels);
    // Only the magic numbers of these two sections are set; their lists of steps and dialogues are
    // left alone.
    state.m_Tutorial.m_Magic = CSavesManager::Tutorial;
    state.m_Dialogues.m_Magic = CSavesManager::Dialogues;
}

void FillFullProfile(CProfileState& state)
{
    // Supplies the name, uid, volumes and magic numbers, which stay as they are; the last level
    // and the level records are replaced below.
    FillNewProfile(state);
    state.m_LastLevel = 42u;
    // Must match the bound of 41 in the loop below: levels 1 to 41 are complete and the player
    // stands at 42.
    state.m_CompleteLevelsCount = 41u;
    state.m_ComicsShown = true;
    // Drops the blank records FillNewProfile wrote, since the loop writes one for each level
    // again.
    state.m_Levels.Clear();
    for (int level = 1; level <= LEVELS_COUNT; ++level)
    {
        CLevelState record(level);
        record.m_Complete = level <= 41;
        // Level 41 gets prize 2, best time 141 and 1 token. From level 42 on the prize is 0 and
        // the time NoBestTime, but the tokens go on cycling through 0 to 3.
        record.m_Prize = level <= 41 ? level % 3 : 0;
        record.m_BestTime = level <= 41 ? 100 + level : NoBestTime;
        record.m_Tokens = level % 4;
        record.Write(state.m_Levels);
    }
    for (int award = 0; award < 30; ++award)
    {
        CAchievementItemState& item = state.m_Achievements.Add();
        item.m_Id = vx::IdString("award").Append(std::to_string(award).c_str());
        item.m_Progress = award * 7;
        // The two flags run on different periods, so all four pairings occur: award 0 has both, 1
        // neither, 2 is only shown and 3 has only its tokens collected.
        item.m_IsShown = award % 2 == 0;
        item.m_TokensCollected = award % 3 == 0;
    }
    for (int step = 0; step < 40; ++step)
    {
        CTutorialStepState& item = state.m_Tutorial.m_Steps.Add();
        item.m_Complete = step < 20;
        // Each step gets two conditions, with quantities 0 and 1, and two actions. Each condition
        // holds one event, whose quantity depends on the step, so the nesting goes three lists
        // deep.
        for (int trigger = 0; trigger < 2; ++trigger)
        {
            CGameEventState& condition = item.m_Conditions.Add();
            condition.m_RealQuantity = trigger;
            condition.m_Events.Add().m_RealQuantity = step % 3;
            item.m_Actions.Add().m_RealQuantity = 1;
        }
    }
    for (int dialogue = 0; dialogue < 20; ++dialogue)
    {
        CDialogueState& item = state.m_Dialogues.m_Dialogues.Add();
        item.m_Complete = dialogue < 8;
        // The first trigger alternates between 0 and 1 and the second is always 1, so even
        // dialogues are half triggered and odd ones fully, whether or not they are complete.
        item.m_Triggers.Add().m_RealQuantity = dialogue % 2;
        item.m_Triggers.Add().m_RealQuantity = 1;
    }
    state.m_Shop.m_Stars = 1250;
    state.m_Shop.m_Tokens = 17;
    state.m_Shop.m_Coins = 30400;
    for (int shopItem = 0; shopItem < 30; ++shopItem)
    {
        CShopItemState& item = state.m_Shop.m_Items.Add();
        item.m_Id = vx::IdString("shop_item_").Append(std::to_string(shopItem).c_str());
        item.m_Upgrade = shopItem % 5;
    }
    for (int sticker = 0; sticker < 10; ++sticker)
    {
        CStickerItemState& item = state.m_Stickers.Add();
        item.m_Id = sticker;
        // Odd stickers are collected, even ones not, so both kinds are present from the first two
        // records on.
        item.m_Collected = sticker % 2 == 1;
        item.m_LevelToShow = sticker * 3;
    }
    state.m_StickerGroups.Add().m_GroupId = 1;
}

} // namespace game::test
