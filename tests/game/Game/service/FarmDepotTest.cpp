/*
 * Tests the depot's bookkeeping and what the player sees of it. Goods pass through two stages:
 * AddItem reserves room and may refuse, and ReceiveItem turns the goods into stock, which fills
 * the shelves and the progress bar. The reserved room and the stored fullness are kept as separate
 * numbers, and several tests check that one does not leak into the other. The rest covers saving
 * and loading, upgrades, the click that opens the shipment dialog and the start of play at the
 * landing.
 */
#include "../objects/ProductsFarm.h"

#include "Common/UI/ProgressBar.h"
#include "Game/LevelView.h"
#include "Game/objects/Product.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/states/DepotState.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CVector2;

// The size is the room one unit takes, so an item fills size times count. The type decides which
// goods are merged into one entry.
CDepotItem Item(int32_t type, float size, int32_t count, const char* image = "shelf_egg")
{
    CDepotItem item(count);
    item.m_Type = type;
    item.m_Size = size;
    item.m_ImageId = vx::IdString(image);
    return item;
}

// The item reserved, then received.
void Store(CDepot& depot, const CDepotItem& item)
{
    // ASSERT_TRUE leaves only this helper, not the calling test: after a refusal nothing is
    // received and the caller goes on.
    ASSERT_TRUE(depot.AddItem(item));
    depot.ReceiveItem(item);
}

TEST(FarmDepot, RoomIsClaimedAtTheReservationAndTheFiftyFirstUnitIsRefused)
{
    CProductsPlay play;
    CDepot& depot = play.Depot();
    ASSERT_EQ(depot.GetCapacity(), 50.0f);
    for (int unit = 0; unit < 50; ++unit)
        ASSERT_TRUE(depot.AddItem(Item(1, 1.0f, 1))) << unit;
    // Fifty reservations of the same type are one entry with a count of 50, not fifty entries.
    EXPECT_EQ(depot.GetReservedItems().size(), 1u);
    EXPECT_EQ(depot.GetReservedItems().front().GetCount(), 50);
    // The result is dropped on purpose: it clears the lines so far, so that the count below
    // belongs to the refused unit alone.
    play.Lines();
    EXPECT_FALSE(depot.AddItem(Item(1, 1.0f, 1)));
    EXPECT_EQ(Count(play.Lines(), "hub DepotOverloaded"), 1);
    EXPECT_EQ(depot.GetReservedRoom(), 50u);
    // Less than a unit of room claims nothing and always fits.
    EXPECT_TRUE(depot.AddItem(Item(3, 0.5f, 7, "shelf_seed")));
    EXPECT_EQ(depot.GetReservedRoom(), 50u);
}

TEST(FarmDepot, ReceivingWhatWasNeverReservedGivesNoRoomBackAndRemovingMoreThanIsStoredTakesWhatThereIs)
{
    CProductsPlay play;
    CDepot& depot = play.Depot();
    ASSERT_TRUE(depot.AddItem(Item(1, 1.0f, 2)));
    // Type 2 was never reserved, so its three units become stock while the room of 2 held for type
    // 1 stays claimed.
    depot.ReceiveItem(Item(2, 1.0f, 3));
    EXPECT_EQ(depot.GetReservedRoom(), 2u);
    EXPECT_EQ(depot.GetFullness(), 3);
    EXPECT_EQ(depot.GetReservedItems().size(), 1u);

    // Taking five of three stops at zero, and the emptied entry leaves the list.
    depot.RemoveItem(Item(2, 1.0f, 5));
    EXPECT_EQ(depot.GetFullness(), 0);
    EXPECT_TRUE(depot.GetItems().empty());
    // Fullness is size times count: four units of 2 make 8, and taking one away leaves 6 with a
    // count of 3.
    Store(depot, Item(1, 2.0f, 4));
    depot.RemoveItem(Item(1, 2.0f, 1));
    EXPECT_EQ(depot.GetFullness(), 6);
    ASSERT_EQ(depot.GetItems().size(), 1u);
    EXPECT_EQ(depot.GetItems().front().GetCount(), 3);
}

TEST(FarmDepot, ShelvesStackColumnsOfRowsUpFromTheFirstCell)
{
    CProductsPlay play;
    CDepot& depot = play.Depot();
    Store(depot, Item(1, 1.0f, 10));
    // 10 of 50 on a grid of 5 x 8: 8 pictures, five up from (1300, 400) in cells of 20 x 30, then three.
    const std::vector<qe::CSceneObject*>& shelf = depot.GetShelfPictures();
    ASSERT_EQ(shelf.size(), 8u);
    const CVector2 expected[] = {{1300, 400}, {1300, 370}, {1300, 340}, {1300, 310},
                                 {1300, 280}, {1320, 400}, {1320, 370}, {1320, 340}};
    for (size_t i = 0; i < shelf.size(); ++i)
    {
        EXPECT_EQ(shelf[i]->GetPosition(), expected[i]) << i;
        EXPECT_FALSE(shelf[i]->HasAnyFlag(qe::CSceneObject::FlagHidden)) << i;
        EXPECT_FLOAT_EQ(shelf[i]->m_Z, depot.m_Z + 1.0f) << i;
    }
    EXPECT_EQ(depot.GetProgressBar()->m_Value, 10u);
    // Redrawn, not added to.
    Store(depot, Item(3, 0.5f, 1, "shelf_seed"));
    EXPECT_EQ(shelf.size(), 9u);
    // The scene itself is counted too: had the first eight pictures stayed beside the nine new
    // ones, there would be 17.
    play.m_Harness.Step(16);
    size_t live = 0;
    for (const auto& object : play.Scene().GetObjects())
        live += object->GetId() == vx::IdString("shelf_egg") || object->GetId() == vx::IdString("shelf_seed");
    EXPECT_EQ(live, 9u);
}

TEST(FarmDepot, AnUnlimitedDepotTakesEverythingHidesItsBarAndSharesItsShelvesByFiftyThousand)
{
    const struct
    {
        int32_t m_Count;
        size_t m_Pictures;
    } cases[] = {{1250, 1}, {1251, 2}, {100000, 40}};
    // Shares of 50000 on 40 cells make 1250 units a picture, rounded up. 1250 gives 1, 1251 gives
    // 2, and 100000 would give 80 but stops at the 40 cells.
    for (const auto& c : cases)
    {
        CProductsPlay play;
        CDepot& depot = play.Depot();
        // The levels are taken one after another because SetUpgrade ignores a jump. A capacity of
        // 0 stands for no limit.
        for (int level = 2; level <= 4; ++level)
            depot.SetUpgrade(level);
        ASSERT_EQ(depot.GetCapacity(), 0.0f);
        Store(depot, Item(1, 1.0f, c.m_Count));
        EXPECT_EQ(depot.GetShelfPictures().size(), c.m_Pictures) << c.m_Count;
    }
    // Restored at the unlimited level before its drop: the bar stays hidden at the landing.
    CFarmHarness harness(ProductsFarm(), 7);
    CLevelView& view = harness.Enter(1);
    harness.Step(16);
    CDepotState state(nullptr, vx::IdString("level_depot"));
    // The state holds the index from 0, so 3 is the fourth level, the one with the picture
    // depot_04.
    state.m_DepotUpgrade = 3;
    CDepot::Find(*view.GetScene())->LoadState(state);
    ASSERT_TRUE(harness.RunUntil([&] { return view.IsStarted(); }, 16, 1000));
    EXPECT_TRUE(CDepot::Find(*view.GetScene())->GetProgressBar()->HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_EQ(CDepot::Find(*view.GetScene())->GetCurrentImage()->GetId(), vx::IdString("depot_04"));
}

TEST(FarmDepot, GoodsOnTheirWaySaveAsStoredAndSavedTypesLoadMergedInTypeOrder)
{
    CProductsPlay play;
    CDepot& depot = play.Depot();
    Store(depot, Item(1, 1.0f, 3));
    // These two units are reserved but not received, and the saved count is still 3 + 2 = 5.
    ASSERT_TRUE(depot.AddItem(Item(1, 1.0f, 2)));
    CDepotState saved(nullptr, vx::IdString("level_depot"));
    depot.SaveState(saved);
    ASSERT_EQ(saved.m_DepotItems.GetElements().size(), 1u);
    EXPECT_EQ(saved.m_DepotItems.GetElements().front()->m_DepotSaleItem.m_SaleItemCount.Get(), 5);

    CDepotState twice(nullptr, vx::IdString("level_depot"));
    // Type 2 comes twice and adds up to 1 + 4 = 5. The row with a count of 0 adds nothing to the
    // three of type 1. That makes a fullness of 3 + 5 = 8.
    for (const auto& [type, count] : std::vector<std::pair<int, int>>{{2, 1}, {1, 3}, {2, 4}, {1, 0}})
        Item(type, 1.0f, count).SaveState(twice.m_DepotItems.Add());
    twice.m_DepotUpgrade = 7;
    depot.LoadState(twice);
    ASSERT_EQ(depot.GetItems().size(), 2u);
    EXPECT_EQ(depot.GetItems()[0].m_Type, 1);
    EXPECT_EQ(depot.GetItems()[0].GetCount(), 3);
    EXPECT_EQ(depot.GetItems()[1].GetCount(), 5);
    EXPECT_EQ(depot.GetFullness(), 8);
    // Loading replaces the reservations as well: the two units on their way before are no longer
    // claimed.
    EXPECT_EQ(depot.GetReservedRoom(), 0u);
    // The saved 7 is brought down to the last index, 3, and the -2 below is brought up to 0.
    EXPECT_EQ(depot.GetUpgradeIndex(), 3);

    twice.m_DepotUpgrade = -2;
    depot.LoadState(twice);
    EXPECT_EQ(depot.GetUpgradeIndex(), 0);
}

TEST(FarmDepot, AnEggFlyingToTheDepotWhenTheLevelIsLeftIsStoredWhenItComesBack)
{
    CProductsPlay play;
    ASSERT_TRUE(play.Lay("egg", {600, 900}).Take());
    play.m_Harness.Leave();
    CLevelView& view = play.m_Harness.Enter(1);
    ASSERT_TRUE(play.m_Harness.RunUntil([&] { return view.IsStarted(); }, 16, 1000));
    // The depot is looked up in the scene of the view just entered, because the earlier one was
    // left.
    const CDepot& depot = *CDepot::Find(*view.GetScene());
    EXPECT_EQ(depot.GetFullness(), 1);
    EXPECT_EQ(depot.GetShelfPictures().size(), 1u);
}

TEST(FarmDepot, UpgradesGoOneLevelAtATimeToTheNextPictureAndCapacityWithoutCountingForTheGoal)
{
    CProductsPlay play;
    CDepot& depot = play.Depot();
    // SetUpgrade counts levels from 1 and GetUpgradeIndex from 0. Level 1 is the current one and 5
    // is more than one step ahead, so both calls change nothing.
    depot.SetUpgrade(1);
    depot.SetUpgrade(5);
    EXPECT_EQ(depot.GetUpgradeIndex(), 0);
    EXPECT_EQ(depot.GetUpgradeCost(), 100);
    // The shop holds no depot level: no button, nothing unlocked.
    EXPECT_FALSE(depot.IsUpgradeUnlocked());
    EXPECT_EQ(depot.GetUpgradeButton(), nullptr);

    const int coins = play.m_View->GetCoinsCount();
    // The upgrade is paid for and done although IsUpgradeUnlocked was false above, so TryUpgrade
    // does not itself depend on the shop's level.
    depot.TryUpgrade();
    EXPECT_EQ(depot.GetUpgradeIndex(), 1);
    EXPECT_EQ(play.m_View->GetCoinsCount(), coins - 100);
    EXPECT_EQ(depot.GetCapacity(), 80.0f);
    EXPECT_EQ(depot.GetUpgradeCost(), 200);
    EXPECT_EQ(depot.GetProgressBar()->m_MaxValue, 80u);
    EXPECT_EQ(depot.GetCurrentImage()->GetId(), vx::IdString("depot_02"));
    EXPECT_FALSE(depot.GetCurrentImage()->HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_TRUE(depot.FindChild(vx::IdString("depot_01"))->HasAnyFlag(qe::CSceneObject::FlagHidden));
    for (const CLevelGoal& goal : play.m_View->GetGoals().Get())
        EXPECT_EQ(goal.m_Value, 0) << goal.m_Type;
}

TEST(FarmDepot, AClickOpensTheShipmentDialogOnlyWhileTheTruckIsHomeAndEnabled)
{
    const struct
    {
        int m_State;
        uint16_t m_Flags;
        int m_Dialogs;
    } cases[] = {{CCar::StateHome, 0, 1}, {CCar::StateRacing, 0, 0}, {CCar::StateHome, 3, 0}};
    for (const auto& c : cases)
    {
        CProductsPlay play;
        CCar& car = *CCar::Find(play.Scene());
        car.m_State = c.m_State;
        car.m_Flags = c.m_Flags;
        play.Lines();
        // The depot takes the click in all three cases, even when no dialog follows. The dialog is
        // looked for after a frame has run.
        EXPECT_TRUE(play.Depot().OnClick({1366, 330}));
        play.m_Harness.Step(16);
        EXPECT_EQ(Count(play.Lines(), "window ShowShipmentDialog"), c.m_Dialogs) << c.m_State << " " << c.m_Flags;
    }
}

TEST(FarmDepot, PlayBeginsOnceAtTheDepotsLanding)
{
    CProductsPlay play;
    // The count is exact: if another landing also began play, there would be two lines.
    EXPECT_EQ(Count(play.m_Harness.Transcript(), "hub LevelStarted"), 1);
    EXPECT_FALSE(play.Depot().GetProgressBar()->HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_FLOAT_EQ(play.Depot().m_Z, 430.0f);
}

} // namespace
} // namespace game::test
