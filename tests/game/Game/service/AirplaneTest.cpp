/*
 * Checks the airplane that fetches ordered goods: its flight there and back, the drop of the
 * goods, clicks, upgrades and saved states. A flight takes a fifth of its time out, three fifths
 * away and a fifth back, and Order can start it partway through. Each test builds a transport
 * farm, orders or restores, runs the level's time to just before or after a turning moment, and
 * looks at the plane, the products and the transcript. Lines hands over only what was recorded
 * since the last reading, so counts of sounds and windows depend on the order of the calls.
 */
#include "TransportContent.h"

#include "Game/LevelObjects.h"
#include "Game/objects/Product.h"
#include "Game/service/Airplane.h"
#include "Game/states/PlaneState.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace game::test
{
namespace
{

using vx::core::CVector2;

// The airplane's home and the turning point of its flights on the fixture farm: one plane width to the
// right, one height below the scene.
const CVector2 s_Home{1800.0f, 250.0f};
// With the home point this gives the line that the expected positions lie on.
const CVector2 s_Turn{2000.0f, 1636.0f};

// A share of 0 is home and 1 is the turning point; on the way back the share falls from 1 to 0.
CVector2 Along(float share)
{
    return {s_Home.X + (s_Turn.X - s_Home.X) * share, s_Home.Y + (s_Turn.Y - s_Home.Y) * share};
}

// The margin absorbs rounding but still tells home from one ms before it: 1/4000 of the way is
// about 0.35 in Y.
void ExpectNear(const CVector2& actual, const CVector2& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 0.05f);
    EXPECT_NEAR(actual.Y, expected.Y, 0.05f);
}

// The box capacity of 4 matters where orders are limited by slots: one slot holds four units.
CSaleItem Goods(int type, int count, int buyCost)
{
    CSaleItem item(count);
    item.m_Type = type;
    item.m_BuyCost = buyCost;
    item.m_BoxCapacity = 4;
    return item;
}

// The fixture farm with the airplane's levels replaced.
SFarmContent WithPlaneLevels(const std::string& levels)
{
    SFarmContent content = TransportContent();
    const size_t open = content.m_Config.find("<upgrades>");
    const size_t close = content.m_Config.find("</upgrades>");
    // The 11 is the length of the closing tag, so the whole first block is replaced, tags
    // included. Both tags must be in the fixture's configuration.
    content.m_Config.replace(open, close + 11 - open, "<upgrades>" + levels + "</upgrades>");
    return content;
}

TEST(FarmAirplane, AResumedFlightStartsWhereThePlaneWouldStandAndEndsAfterWhatIsLeft)
{
    struct SCase
    {
        int m_Elapsed;
        float m_StartShare; // of the way from home to the turning point
        int m_Left;         // ms until it is home
    };
    // The whole flight is 20000 ms: 4000 out, 12000 away, 4000 back. A leg already flown keeps 1
    // ms. With 17000 gone, 3000 are left and two finished legs take 2 of them, so 2998 of the 4000
    // back remain and 1002/4000 = 0.2505 of the way is behind. With everything gone, three legs of
    // 1 ms are left.
    const SCase cases[] = {
        {0, 0.0f, 20000},
        {6000, 1.0f, 14000},              // out 1, away 9999, back 4000: at the turning point
        {17000, 1.0f - 0.2505f, 3000},    // a quarter of the way home
        {20000, 1.0f / 4000.0f, 3},       // next to home
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Elapsed) + " ms gone");
        CTransportFarm farm;
        CAirplane& plane = farm.Plane();
        ASSERT_EQ(plane.m_State, CAirplane::StateReady);
        ExpectNear(plane.GetPosition(), s_Home);
        // The second argument is the time already gone, so one call covers both a new flight and a
        // resumed one.
        plane.Order({Goods(1, 1, 10)}, c.m_Elapsed);
        EXPECT_EQ(plane.m_State, CAirplane::StateFlying);
        ExpectNear(plane.GetPosition(), Along(c.m_StartShare));
        // With only 3 ms left there is no moment before the end to look at.
        if (c.m_Left > 100)
        {
            farm.Run(c.m_Left - 100);
            EXPECT_EQ(plane.m_State, CAirplane::StateFlying);
        }
        // Crosses the arrival: from 100 ms before it to 100 ms after it.
        farm.Run(200);
        EXPECT_EQ(plane.m_State, CAirplane::StateReady);
        ExpectNear(plane.GetPosition(), s_Home);
        EXPECT_EQ(farm.Lines("PlaySound helicopter_flyin").size(), 1u);
    }
}

TEST(FarmAirplane, AFlightTooShortForFifthsOrOfANegativeTimeEndsAtOnceAtFinitePoints)
{
    // A fifth of 4 ms is 0 in whole numbers, and a negative time is read as 0. In both cases a
    // share of the leg must not become a division by zero.
    for (const char* flyTime : {"4", "-5"})
    {
        SCOPED_TRACE(flyTime);
        CTransportFarm farm(WithPlaneLevels(std::string("<level_01 fly_time=\"") + flyTime + "\" slots=\"2\"/>"));
        CAirplane& plane = farm.Plane();
        EXPECT_EQ(plane.GetFlyTime(), std::string(flyTime) == "4" ? 4 : 0);
        plane.Order({Goods(1, 1, 10)}, 0);
        EXPECT_TRUE(std::isfinite(plane.GetPosition().X) && std::isfinite(plane.GetPosition().Y));
        // Far longer than three legs of 1 ms, so the flight must be over.
        farm.Run(64);
        EXPECT_EQ(plane.m_State, CAirplane::StateReady);
        ExpectNear(plane.GetPosition(), s_Home);
    }
}

TEST(FarmAirplane, EveryOrderedUnitDropsAtItsOwnPointFromAboveTheSceneAndRegistersOnLanding)
{
    CTransportFarm farm;
    CAirplane& plane = farm.Plane();
    plane.Order({Goods(1, 3, 10), Goods(2, 2, 30)}, 0);
    // Units times price over both entries: 3 * 10 + 2 * 30.
    EXPECT_EQ(plane.GetOrderCost(), 90);
    // Just past the 20000 ms of the flight, so the goods have only begun to fall.
    farm.Run(20100);
    ASSERT_EQ(plane.m_State, CAirplane::StateReady);
    const CLevelObjects& objects = farm.m_View->Objects();
    const size_t falling = objects.GetFallingProducts().size();
    // A unit is in one list while it falls and in the other once it has landed, so the sum counts
    // the delivery at any moment.
    EXPECT_EQ(falling + objects.GetGroundProducts().size(), 5u);
    std::set<std::pair<float, float>> points;
    for (const CProduct* product : objects.GetFallingProducts())
        EXPECT_LT(product->GetPosition().Y, 700.0f);
    // Parachutes come down slowly: every unit lands within the frame cap.
    EXPECT_TRUE(farm.m_Harness.RunUntil([&] { return objects.GetFallingProducts().empty(); }, 16, 1500));
    ASSERT_EQ(objects.GetGroundProducts().size(), 5u);
    for (const CProduct* product : objects.GetGroundProducts())
        points.insert({product->GetPosition().X, product->GetPosition().Y});
    // A set keeps equal points once, so five entries mean that no two units share a place.
    EXPECT_EQ(points.size(), 5u);
    EXPECT_EQ(farm.Lines("PlaySound helicopter_flyin").size(), 1u);
    // The order stays listed for the dialog, but it is not delivered again.
    EXPECT_EQ(plane.GetItems().size(), 2u);
    // Calling the arrival again by hand must add no products.
    plane.OnArrived();
    EXPECT_EQ(objects.GetGroundProducts().size() + objects.GetFallingProducts().size(), 5u);
}

TEST(FarmAirplane, InstantTransportWhileAwayDropsTheGoodsAtOnceWithThePlaneHome)
{
    CTransportFarm farm;
    CAirplane& plane = farm.Plane();
    plane.Order({Goods(1, 2, 10)}, 0);
    // 8000 ms is inside the away leg, which lasts from 4000 to 16000.
    farm.Run(8000);
    ASSERT_TRUE(farm.m_View->CanApplyBonus(CLevelObjects::INSTANT_TRANSPORT));
    farm.m_View->ApplyBonus(CLevelObjects::INSTANT_TRANSPORT);
    EXPECT_EQ(plane.m_State, CAirplane::StateReady);
    ExpectNear(plane.GetPosition(), s_Home);
    const CLevelObjects& objects = farm.m_View->Objects();
    EXPECT_EQ(objects.GetFallingProducts().size() + objects.GetGroundProducts().size(), 2u);
    // Runs past the 12000 ms the flight still had, so a second delivery or a second sound would
    // show.
    farm.Run(20000);
    EXPECT_EQ(objects.GetGroundProducts().size(), 2u);
    EXPECT_EQ(farm.Lines("PlaySound helicopter_flyin").size(), 1u);
}

TEST(FarmAirplane, AClickOpensTheOrderDialogOnlyWhenReady)
{
    CTransportFarm farm;
    CAirplane& plane = farm.Plane();
    // OnClick returns true in every state tried here. Whether a dialog opens shows only in the
    // transcript, after a frame.
    EXPECT_TRUE(plane.OnClick(s_Home));
    farm.m_Harness.Step(16);
    EXPECT_EQ(farm.Lines("window ShowPlaneDialog").size(), 1u);
    plane.Order({Goods(1, 1, 10)}, 0);
    // Clicked at the start of the flight and again on the way out. Neither click may add a dialog
    // line to the one already read.
    EXPECT_TRUE(plane.OnClick(plane.GetPosition()));
    farm.Run(3000);
    EXPECT_TRUE(plane.OnClick(plane.GetPosition()));
    farm.m_Harness.Step(16);
    EXPECT_TRUE(farm.Lines("window ShowPlaneDialog").empty());
}

TEST(FarmAirplane, UpgradesTakeEffectOnlyWhenReadyAndTheLastLevelCostsNothing)
{
    CTransportFarm farm;
    CAirplane& plane = farm.Plane();
    EXPECT_EQ(plane.GetUpgradeCost(), 200);
    plane.Order({Goods(1, 1, 10)}, 0);
    // Ignored while the plane is flying: neither the level nor goal 30 moves.
    plane.DoUpgrade();
    EXPECT_EQ(plane.GetLevel(), 1u);
    EXPECT_EQ(farm.Goal(30), 0);
    farm.Run(20100);
    ASSERT_EQ(plane.m_State, CAirplane::StateReady);
    plane.DoUpgrade();
    EXPECT_EQ(plane.GetLevel(), 2u);
    EXPECT_EQ(plane.GetFlyTime(), 16000);
    EXPECT_EQ(plane.GetUpgradeRecord().m_Slots, 3);
    EXPECT_EQ(plane.GetUpgradeCost(), 400);
    EXPECT_EQ(farm.Goal(30), 1);
    // The levels have separate pictures in the plane, and an upgrade swaps which one is shown.
    const auto* const first = plane.GetImageObject(vx::IdString("airplane_01"));
    const auto* const second = plane.GetImageObject(vx::IdString("airplane_02"));
    EXPECT_TRUE(first->HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_FALSE(second->HasAnyFlag(qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled));
    plane.DoUpgrade();
    EXPECT_EQ(plane.GetLevel(), 3u);
    // At the last of the three levels there is nothing left to buy, and the cost reads 0.
    EXPECT_EQ(plane.GetUpgradeCost(), 0);
}

TEST(FarmAirplane, ARestoredFlightDropsInHiddenLandsSilentlyAndGoesOnWithoutPayingOrCounting)
{
    CTransportFarm farm;
    farm.Plane().Order({Goods(1, 2, 10)}, 0);
    farm.Run(6000);
    // Read after the order, so a second payment on restoring would change it.
    const int coins = farm.m_View->GetCoinsCount();
    farm.m_Harness.Leave();

    // The view and the plane are fetched again because entering the level builds new ones and the
    // old pointers are no use.
    farm.m_View = &farm.m_Harness.Enter(2);
    CAirplane& plane = farm.Plane();
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return plane.m_State == CAirplane::StateFalling; }, 16, 500));
    const auto* const image = plane.GetImageObject(vx::IdString("airplane_01"));
    // The flags are compared as a whole: the picture is hidden and carries no other flag.
    EXPECT_EQ(image->m_Flags, qe::CSceneObject::FlagHidden);
    // Clears what was recorded up to here, so the silence checked below covers the landing alone.
    farm.m_Harness.TakeTranscript();
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return plane.m_State == CAirplane::StateFlying; }, 16, 500));
    EXPECT_TRUE(farm.Lines("PlaySound").empty());
    EXPECT_FALSE(image->HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_EQ(plane.GetItems().size(), 1u);
    EXPECT_GE(plane.GetItems().front().GetCount(), 2);
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return plane.m_State == CAirplane::StateReady; }, 16, 1000));
    const CLevelObjects& objects = farm.m_View->Objects();
    // Both halves are needed: right after the return the falling list may still be empty because
    // nothing has been dropped yet.
    EXPECT_TRUE(farm.m_Harness.RunUntil(
        [&] { return objects.GetFallingProducts().empty() && !objects.GetGroundProducts().empty(); }, 16, 1500));
    EXPECT_EQ(objects.GetGroundProducts().size(), 2u);
    EXPECT_EQ(farm.m_View->GetCoinsCount(), coins);
    EXPECT_EQ(farm.Goal(30), 0);
}

TEST(FarmAirplane, ASavedLevelAndFlightAreHeldToWhatTheLevelsAllow)
{
    CTransportFarm farm;
    CAirplane& plane = farm.Plane();
    // Levels run from 1 to 3: 9 is lowered to 3, 0 and -4 are raised to 1, and 2 is kept.
    for (const auto& [saved, level] : {std::pair{9, 3u}, std::pair{0, 1u}, std::pair{-4, 1u}, std::pair{2, 2u}})
    {
        CPlaneState state(nullptr, vx::IdString("level_plane"));
        state.m_PlaneLevel = saved;
        plane.RestoreState(state);
        EXPECT_EQ(plane.GetLevel(), level) << saved;
    }

    CPlaneState state(nullptr, vx::IdString("level_plane"));
    state.m_PlaneLevel = 1;
    state.m_PlaneState = CAirplane::StateFlying;
    state.m_PlaneProgressMax = -20;
    state.m_PlaneProgressValue = -7;
    // Entries of 0 and -3 are left out. The huge count is cut to 2 slots of 4, which is 8, and 5
    // stays 5, so the limit applies to each entry and not to their sum.
    for (const int count : {0, -3, 1000000000, 5})
    {
        CSaleItemState& item = state.m_PlaneItems.Add();
        item.m_SaleItemType = 1;
        item.m_SaleItemCount = count;
        item.m_SaleItemBoxCapacity = 4;
    }
    plane.RestoreState(state);
    // The length is held to at least 1, so progress can be divided by it, and the value to at
    // least 0.
    EXPECT_EQ(plane.GetProgressMax(), 1);
    EXPECT_EQ(plane.GetProgressValue(), 0);
    ASSERT_EQ(plane.GetItems().size(), 2u);
    EXPECT_EQ(plane.GetItems()[0].GetCount(), 8); // two slots of four
    EXPECT_EQ(plane.GetItems()[1].GetCount(), 5);

    // The value is held to the length as well: 9000 of 5000 counts as a flight that is complete.
    state.m_PlaneProgressMax = 5000;
    state.m_PlaneProgressValue = 9000;
    plane.RestoreState(state);
    EXPECT_EQ(plane.GetProgressMax(), 5000);
    EXPECT_EQ(plane.GetProgressValue(), 5000);
}

TEST(FarmAirplane, WithoutGoodsToOrderThePlaneNeverDropsIn)
{
    // On this level the plane stays disabled, so it does not drop in even after five seconds, and
    // a click is taken without opening anything.
    CTransportFarm farm(TransportContent(), 3);
    CAirplane& plane = farm.Plane();
    farm.Run(5000);
    EXPECT_FALSE(plane.m_Enabled);
    EXPECT_EQ(plane.m_State, CAirplane::StateNone);
    EXPECT_TRUE(plane.OnClick(s_Home));
    farm.m_Harness.Step(16);
    EXPECT_TRUE(farm.Lines("window ShowPlaneDialog").empty());
}

} // namespace
} // namespace game::test
