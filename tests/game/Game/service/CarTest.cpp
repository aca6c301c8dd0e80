/*
 * Checks the truck that carries goods to town and brings back the money. TripPlan splits a trip
 * into a fifth out, three fifths away and a fifth back, and it is tested alone first, because Send
 * and the restored trips show the same positions. The other tests send, restore or upgrade the
 * truck on a transport farm and follow its state, the coins and the goals. Goal 31 counts trips
 * when they start, while the money comes on the return, and much of the checking is that neither
 * happens twice.
 */
#include "TransportContent.h"

#include "Game/LevelObjects.h"
#include "Game/TripPlan.h"
#include "Game/service/Car.h"
#include "Game/states/CarState.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::test
{
namespace
{

using vx::core::CVector2;

// The truck's home and the turning point of its trips on the fixture farm: one truck width to the left, one
// height below the scene.
const CVector2 s_Home{1900.0f, 1300.0f};
// Lies below and to the left of home, so a trip changes both coordinates.
const CVector2 s_Away{1700.0f, 1636.0f};

// The point the share of the way from home to the turning point.
CVector2 Along(float share)
{
    // For example, a share of 0.75 gives 1900 - 150 = 1750 and 1300 + 252 = 1552.
    return {s_Home.X + (s_Away.X - s_Home.X) * share, s_Home.Y + (s_Away.Y - s_Home.Y) * share};
}

// Positions are rounded floats, so they are compared with a margin much smaller than the step of
// about 0.35 in Y between home and 1/4000 of the way.
void ExpectNear(const CVector2& actual, const CVector2& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 0.05f);
    EXPECT_NEAR(actual.Y, expected.Y, 0.05f);
}

// A trip time and the part already gone, with the three legs and the start point they must give.
struct SLegCase
{
    int m_TripTime;
    int m_Elapsed;
    uint32_t m_Out, m_Away, m_Back;
    float m_StartShare; // of the way from home to the turning point
};

TEST(FarmTruck, AResumedTripKeepsWhatIsLeftOfEachLegAndStartsWhereTheTruckWouldStand)
{
    // Each leg keeps at least 1 ms, and that ms is taken from the leg still running so the total
    // stays right: with 10000 gone, 1 + 5999 + 4000 = 10000. With 17000 gone, 2998 of the 4000
    // back remain, so 1002/4000 = 0.2505 is behind. A trip with nothing left, or too short to
    // split, still has three legs of 1 ms.
    const SLegCase cases[] = {
        {20000, 0, 4000, 12000, 4000, 0.0f},
        {20000, 3000, 1000, 12000, 4000, 0.75f},         // three quarters of the way out
        {20000, 10000, 1, 5999, 4000, 1.0f},             // at the turning point
        {20000, 17000, 1, 1, 2998, 1.0f - 0.2505f},      // a quarter of the way back
        {20000, 25000, 1, 1, 1, 1.0f / 4000.0f},         // next to home
        {4, 0, 1, 1, 1, 0.0f},                           // too short for fifths: the legs are done
        {-5, 0, 1, 1, 1, 0.0f},
    };
    for (const SLegCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_TripTime) + " ms, " + std::to_string(c.m_Elapsed) + " gone");
        // Make needs only times and points, so the plan can be checked without a farm.
        const TripPlan plan = TripPlan::Make(c.m_TripTime, c.m_Elapsed, s_Home, s_Away);
        EXPECT_EQ(plan.m_Out, c.m_Out);
        EXPECT_EQ(plan.m_Away, c.m_Away);
        EXPECT_EQ(plan.m_Back, c.m_Back);
        // Legs of zero length would turn the share into 0/0, so the last two rows depend on this
        // check.
        EXPECT_TRUE(std::isfinite(plan.StartPoint().X) && std::isfinite(plan.StartPoint().Y));
        ExpectNear(plan.StartPoint(), Along(c.m_StartShare));
    }
}

TEST(FarmTruck, ASentTruckStartsOnItsWayAndPaysOnceOnItsReturn)
{
    struct SCase
    {
        int m_Elapsed;
        float m_StartShare;
    };
    for (const SCase& c : {SCase{0, 0.0f}, SCase{3000, 0.75f}, SCase{17000, 1.0f - 0.2505f}})
    {
        SCOPED_TRACE(std::to_string(c.m_Elapsed) + " ms gone");
        CTransportFarm farm;
        CCar& car = farm.Car();
        ASSERT_EQ(car.m_State, CCar::StateHome);
        ExpectNear(car.GetPosition(), s_Home);
        // Taken before the truck is sent, so a payment made too early would show as well.
        const int coins = farm.m_View->GetCoinsCount();

        car.Send(150, c.m_Elapsed);
        EXPECT_EQ(car.m_State, CCar::StateRacing);
        ExpectNear(car.GetPosition(), Along(c.m_StartShare));
        // The trip is counted on leaving, also when part of it is already gone.
        EXPECT_EQ(farm.Goal(31), 1);
        // Stops 200 ms before the return; the later 400 ms cross it. For 17000 gone that is 2800
        // ms and then 400.
        farm.Run(20000 - c.m_Elapsed - 200);
        EXPECT_EQ(car.m_State, CCar::StateRacing);
        EXPECT_EQ(farm.m_View->GetCoinsCount(), coins);
        EXPECT_TRUE(farm.Lines("car_came").empty());

        farm.Run(400);
        EXPECT_EQ(car.m_State, CCar::StateHome);
        ExpectNear(car.GetPosition(), s_Home);
        EXPECT_EQ(farm.Lines("car_came").size(), 1u);
        EXPECT_EQ(farm.m_View->GetCoinsCount(), coins + 150);
        // Longer than a whole trip, so a truck that paid again or left by itself would be noticed.
        farm.Run(25000);
        EXPECT_EQ(farm.m_View->GetCoinsCount(), coins + 150);
        EXPECT_EQ(farm.Goal(31), 1);
    }
}

TEST(FarmTruck, TheBarCountsTheTripAndTheLabelGroupShowsOnlyWhileAway)
{
    CTransportFarm farm;
    CCar& car = farm.Car();
    car.Send(40, 0);
    farm.Run(5000);
    EXPECT_EQ(car.m_ProgressMax, 20000);
    // The bar follows the level's time in whole frames, hence the margin.
    EXPECT_NEAR(car.m_ProgressValue, 5000, 40);
    qe::CSceneObject* const label = farm.m_View->GetScene()->FindObject(vx::IdString("car_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->HasAnyFlag(qe::CSceneObject::FlagHidden));
    // Brings the total to 20200 ms, just past the return, where the bar is emptied and the label
    // hidden.
    farm.Run(15200);
    EXPECT_EQ(car.m_ProgressValue, 0);
    EXPECT_TRUE(label->HasAnyFlag(qe::CSceneObject::FlagHidden));
}

TEST(FarmTruck, AClickAtHomeOpensTheShipmentDialogAndAwayNothing)
{
    CTransportFarm farm;
    CCar& car = farm.Car();
    // The click is taken both at home and away; only the window line in the transcript tells the
    // two apart. It is written after a frame.
    EXPECT_TRUE(car.OnClick(s_Home));
    farm.m_Harness.Step(16);
    EXPECT_EQ(farm.Lines("window ShowShipmentDialog").size(), 1u);
    car.Send(40, 0);
    farm.Run(3000);
    EXPECT_TRUE(car.OnClick(car.GetPosition()));
    farm.m_Harness.Step(16);
    // The line of the first dialog was used up by the earlier reading, so an empty result means no
    // new one.
    EXPECT_TRUE(farm.Lines("window ShowShipmentDialog").empty());
}

TEST(FarmTruck, InstantTransportPaysInFullAtOnceAndTheTripPaysNothingMore)
{
    CTransportFarm farm;
    CCar& car = farm.Car();
    const int coins = farm.m_View->GetCoinsCount();
    car.Send(70, 0);
    // Inside the away leg, with 12000 ms still to go.
    farm.Run(8000);
    ASSERT_TRUE(farm.m_View->CanApplyBonus(CLevelObjects::INSTANT_TRANSPORT));
    farm.m_View->ApplyBonus(CLevelObjects::INSTANT_TRANSPORT);
    EXPECT_EQ(car.m_State, CCar::StateHome);
    EXPECT_EQ(farm.m_View->GetCoinsCount(), coins + 70);
    ExpectNear(car.GetPosition(), s_Home);
    // Outlasts the rest of the trip, so a return left pending after the bonus would pay a second
    // time here.
    farm.Run(20000);
    EXPECT_EQ(farm.m_View->GetCoinsCount(), coins + 70);
    EXPECT_EQ(farm.Lines("car_came").size(), 1u);
    ExpectNear(car.GetPosition(), s_Home);
}

TEST(FarmTruck, ARestoreWhileAwayResumesTheTripAndPaysOnceWithoutCountingAgain)
{
    CTransportFarm farm;
    farm.Car().Send(90, 0);
    farm.Run(5000);
    EXPECT_EQ(farm.Goal(31), 1);
    // Read after sending: the 90 are not in it yet, since the truck pays when it returns.
    const int coins = farm.m_View->GetCoinsCount();
    farm.m_Harness.Leave();

    // Entering gives a new view, so the pointer is replaced and the truck fetched again through
    // it.
    farm.m_View = &farm.m_Harness.Enter(2);
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return farm.m_View->IsStarted(); }, 16, 1000));
    CCar& car = farm.Car();
    EXPECT_EQ(car.m_State, CCar::StateRacing);
    EXPECT_EQ(farm.Goal(31), 1);
    EXPECT_EQ(farm.Goal(30), 0);
    EXPECT_EQ(farm.m_View->GetCoinsCount(), coins);
    // Drops the lines of the first visit and the restore, so the one arrival counted at the end
    // belongs to the resumed trip.
    farm.m_Harness.TakeTranscript();
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return car.m_State == CCar::StateHome; }, 16, 2000));
    EXPECT_EQ(farm.m_View->GetCoinsCount(), coins + 90);
    farm.Run(25000);
    EXPECT_EQ(farm.m_View->GetCoinsCount(), coins + 90);
    EXPECT_EQ(farm.Goal(31), 1);
    EXPECT_EQ(farm.Goal(30), 0);
    EXPECT_EQ(farm.Lines("car_came").size(), 1u);
}

TEST(FarmTruck, OnLevelOneTheTruckStaysHiddenAndDisabledAndOpensNothing)
{
    CTransportFarm farm(TransportContent(), 1);
    CCar& car = farm.Car();
    EXPECT_TRUE(car.HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_TRUE(car.HasAnyFlag(qe::CSceneObject::FlagDisabled));
    // The truck waits instead of being at home, so neither a click on its place nor one on the
    // depot leads to a shipment.
    EXPECT_EQ(car.m_State, CCar::StateWaiting);
    farm.m_Harness.Click(s_Home.X, s_Home.Y);
    farm.m_Harness.Click(1300.0f, 350.0f); // the depot
    EXPECT_TRUE(farm.Lines("window ShowShipmentDialog").empty());
}

TEST(FarmTruck, AnUpgradeShowsTheNextPictureShortensTheTripAndCountsOnce)
{
    CTransportFarm farm;
    CCar& car = farm.Car();
    car.DoUpgrade();
    // The index counts from 0 and the level from 1, so one upgrade gives index 1 and level 2.
    EXPECT_EQ(car.GetUpgradeIndex(), 1);
    EXPECT_EQ(car.GetLevel(), 2);
    EXPECT_EQ(car.GetTripTime(), 17000);
    EXPECT_EQ(car.GetUpgradeCost(), 200);
    EXPECT_EQ(farm.Goal(30), 1);
    EXPECT_EQ(car.GetIconId(), "scenes_game_UI_car_02");
    const auto* const first = car.GetImageObject(vx::IdString("car_01"));
    const auto* const second = car.GetImageObject(vx::IdString("car_02"));
    EXPECT_TRUE(first->HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_FALSE(second->HasAnyFlag(qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled));

    // SetUpgrade counts from 1: 4 gives index 3. After it, 5 and 0 lie outside the four levels and
    // leave the index there. Setting a level this way does not count for goal 30, which stays at
    // the one bought upgrade.
    car.SetUpgrade(4);
    car.SetUpgrade(5);
    car.SetUpgrade(0);
    EXPECT_EQ(car.GetUpgradeIndex(), 3);
    EXPECT_EQ(car.GetTripTime(), 11000);
    EXPECT_EQ(farm.Goal(30), 1);
}

TEST(FarmTruck, ANegativeTripTimeCountsAsNoneAndTheTruckIsBackAtOnce)
{
    SFarmContent content = TransportContent();
    // The text stops before the tag's other attributes, so they stay as they are. It must match
    // the fixture exactly, or there is no position to replace at.
    const std::string first = R"(<upgrade_01 horse_period="20000")";
    content.m_Config.replace(content.m_Config.find(first), first.size(), R"(<upgrade_01 horse_period="-5")");
    CTransportFarm farm(content);
    CCar& car = farm.Car();
    EXPECT_EQ(car.GetTripTime(), 0);
    const int coins = farm.m_View->GetCoinsCount();
    car.Send(30, 0);
    EXPECT_TRUE(std::isfinite(car.GetPosition().X) && std::isfinite(car.GetPosition().Y));
    // Enough for the three legs of 1 ms that a trip without time still has. The money is paid in
    // full all the same.
    farm.Run(64);
    EXPECT_EQ(car.m_State, CCar::StateHome);
    EXPECT_EQ(farm.m_View->GetCoinsCount(), coins + 30);
    ExpectNear(car.GetPosition(), s_Home);
}

TEST(FarmTruck, ASavedUpgradeIndexIsHeldToTheFourLevels)
{
    CTransportFarm farm;
    // The four levels have the indexes 0 to 3: 7 is lowered to 3, -2 is raised to 0, and 2 is
    // kept.
    for (const auto& [saved, index] : {std::pair{7, 3}, std::pair{-2, 0}, std::pair{2, 2}})
    {
        CCarState state(nullptr, vx::IdString("level_car"));
        state.m_CarUpgrade = saved;
        // Saved as being at home, so the restore sets the upgrade without resuming a trip.
        state.m_CarState = CCar::StateHome;
        farm.Car().RestoreState(state);
        EXPECT_EQ(farm.Car().GetUpgradeIndex(), index) << saved;
    }
}

} // namespace
} // namespace game::test
