/*
 * Covers a predator's life on the farm: where it lands, how a saved one comes back, whom it
 * attacks, how it runs off and how it reaches the depot once caged. Each case builds its own farm,
 * with edited settings where needed, spawns or restores an enemy and runs the level until the
 * enemy appears or is gone. Results are read from the enemy, its cage, the level's list of
 * enemies, the goal counter and the recorded events. Delivery needs a full cage first, then a
 * click or SendToDepot.
 */
#include "PredatorFarm.h"

#include "Game/LevelObjects.h"
#include "Game/objects/Product.h"
#include "Game/pets/Dog.h"
#include "Game/pets/Enemy.h"
#include "Game/service/Cage.h"
#include "Game/states/EnemyState.h"

#include "qe/Scene.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

using vx::core::CVector2;

TEST(FarmEnemy, ItLandsInTheDrawnZoneOrWithoutZonesOnTheMeadow)
{
    {
        CPredatorFarm farm;
        // The zone is drawn while the level runs, not in this call, which is why the draw can be
        // given afterwards.
        farm.m_View.SpawnEnemy(1, CEnemy::TypeBear);
        // 5 over three zones: the third, at (1800, 1000); it stands where "pic" came down on its shadow,
        // a quarter of its height (80) higher.
        vx::misc::GiveDraws({5});
        ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return !farm.m_View.Objects().GetEnemies().empty(); }));
        CEnemy& bear = *farm.m_View.Objects().GetEnemies().front();
        ASSERT_EQ(bear.m_LandZones.size(), 3u);
        EXPECT_EQ(bear.m_WalkStart.X, 1800.0f);
        // A quarter of the height of 80 is 20, so the bear may stand at 1000 - 20 = 980 at the
        // highest.
        EXPECT_GE(bear.m_WalkStart.Y, 980.0f);
        EXPECT_LE(bear.m_WalkStart.Y, 1000.0f);
        EXPECT_EQ(bear.m_State, CEnemy::StateActive);
        EXPECT_TRUE(farm.HubSaw("EnemyAppeared bear"));
    }
    // A group without zones and a group that doesn't exist must end the same way.
    for (const char* zones : {"empty_landzones", "no_such_group"})
    {
        SPredatorFarmSetup setup;
        setup.m_ConfigEdits = {{"enemy_landzones=\"enemy_landzones\"",
                                std::string("enemy_landzones=\"") + zones + "\""}};
        CPredatorFarm farm(setup);
        // Drops messages from building the farm, so that the count below belongs to this spawn
        // alone.
        farm.m_Harness.Log().Clear();
        CEnemy& bear = farm.Spawn(CEnemy::TypeBear, 1);
        EXPECT_TRUE(bear.m_LandZones.empty()) << zones;
        const CVector2 at = bear.m_WalkStart;
        // Without zones the spot is random, so only the meadow's bounds can be checked.
        EXPECT_TRUE(at.X >= 600 && at.X <= 2100 && at.Y >= 400 && at.Y <= 1300) << zones;
        EXPECT_EQ(farm.m_Harness.Log().CountContaining("has no land zones"), 1u) << zones;
    }
}

TEST(FarmEnemy, EveryTypeButTheBearsIsAFerretAlsoFromASave)
{
    CPredatorFarm farm;
    CEnemy* const made = CEnemy::Create(*farm.m_View.GetScene(), vx::IdString("ferret"), 1, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_EnemyType, CEnemy::TypeFerret);
    // Taken out again before the four restored enemies are counted.
    made->RemoveFromScene();

    // None of these is the bear's type; the negative and the large value stand for numbers no
    // known type has.
    for (const int saved : {1, 2, -3, 40})
    {
        CEnemyState record;
        record.m_EnemyType = saved;
        record.m_EnemyTask = 1;
        // Restored as caged, because the loop below sends each one straight to the depot.
        record.m_EnemyState = CEnemy::StateCaged;
        farm.m_View.RestoreEnemy(record);
    }
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return farm.m_View.Objects().GetEnemies().size() == 4; }));
    // Walks over a copy, so that a change to the level's own list during a delivery can't upset
    // the loop.
    for (CEnemy* const ferret : std::vector<CEnemy*>(farm.m_View.Objects().GetEnemies()))
    {
        EXPECT_EQ(ferret->m_EnemyType, CEnemy::TypeFerret);
        // Clicked caged, it flies into the depot as a caged ferret.
        ASSERT_TRUE(ferret->SendToDepot());
        EXPECT_EQ(ferret->m_BearProduct->m_Name, vx::IdString("caged_ferret"));
    }
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return farm.m_View.Objects().GetEnemies().empty(); }));
}

TEST(FarmEnemy, SavedStatesLandAsTheyWereLeft)
{
    struct SCase
    {
        int saved;
        int state;
        int cage; // -1 without one
    };
    // States 0, 1 and 4 all come back as a free, active bear. State 2 returns in a holding cage, 3
    // in a breaking one, and 5 goes on running away without a cage.
    for (const SCase& c : {SCase{0, CEnemy::StateActive, -1}, SCase{1, CEnemy::StateActive, -1},
                           SCase{4, CEnemy::StateActive, -1}, SCase{2, CEnemy::StateCaged, CCage::CageHolding},
                           SCase{3, CEnemy::StateBreakingFree, CCage::CageBreaking},
                           SCase{5, CEnemy::StateRunningAway, -1}})
    {
        CPredatorFarm farm;
        CEnemyState record;
        record.m_EnemyType = CEnemy::TypeBear;
        record.m_EnemyTask = 2;
        record.m_EnemyVictimsCount = 1;
        record.m_EnemyState = c.saved;
        farm.m_View.RestoreEnemy(record);
        ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return !farm.m_View.Objects().GetEnemies().empty(); }));
        const CEnemy& bear = *farm.m_View.Objects().GetEnemies().front();
        EXPECT_EQ(bear.m_State, c.state) << c.saved;
        // With no cage the comparison uses -1, the same mark as in the table.
        EXPECT_EQ(bear.m_Cage ? bear.m_Cage->m_State : -1, c.cage) << c.saved;
        EXPECT_EQ(bear.m_VictimsCount, 1);
        EXPECT_EQ(bear.m_Task, 2);
    }
}

// The bear's radius is 50: a dog at 49 is thrown out, one at exactly 50 is not. Without a task
// even a distance of 10 is harmless.
TEST(FarmEnemy, ItThrowsOutOnlyAnimalsStrictlyInsideItsSafeRadiusAndOnlyWithATask)
{
    struct SCase
    {
        int task;
        float distance;
        bool attacked;
    };
    for (const SCase& c : {SCase{1, 49.0f, true}, SCase{1, 50.0f, false}, SCase{0, 10.0f, false}})
    {
        CPredatorFarm farm;
        CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, c.task, CVector2{1000, 800});
        CPet& victim = farm.AddDog();
        // Makes the dog a valid victim, so that a refusal can only come from the distance or the
        // task.
        victim.m_CanBeAttacked = true;
        victim.StopMoving();
        victim.SetPositionDirect(1000 + c.distance, 800);
        EXPECT_EQ(bear.AttackPet(victim), c.attacked) << c.task << " " << c.distance;
        EXPECT_EQ(bear.m_VictimsCount, c.attacked ? 1 : 0);
    }
}

// The sides part between the two values: from 1366 the bear runs left, from 1367 right.
TEST(FarmEnemy, ItRunsOffTheNearerSideHalfWayCountingAsLeft)
{
    for (const float x : {1366.0f, 1367.0f})
    {
        CPredatorFarm farm;
        CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, 0, CVector2{x, 800});
        bear.RunAway();
        farm.Advance(200);
        EXPECT_EQ(bear.GetPosition().X < x, x == 1366.0f) << x;
        // The run is purely sideways, so the height must not change.
        EXPECT_FLOAT_EQ(bear.GetPosition().Y, 800.0f);
    }
}

TEST(FarmEnemy, ADepotWithoutRoomKeepsItCaged)
{
    SPredatorFarmSetup setup;
    // Makes one caged bear far too big for the depot.
    setup.m_CagedBearDepotSize = "100000";
    CPredatorFarm farm(setup);
    CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, 1, CVector2{1000, 800});
    bear.InstantCage();
    // The click counts as handled even though the delivery is refused.
    EXPECT_TRUE(bear.OnClick(bear.GetPosition()));
    EXPECT_EQ(bear.m_State, CEnemy::StateCaged);
    // A refused delivery must leave no product behind, and the cage goes on holding as before.
    EXPECT_EQ(bear.m_BearProduct, nullptr);
    ASSERT_NE(bear.m_Cage, nullptr);
    EXPECT_EQ(bear.m_Cage->m_State, CCage::CageHolding);
    farm.Advance(1000);
    EXPECT_EQ(farm.m_View.Objects().GetEnemies().size(), 1u);
    EXPECT_EQ(farm.GoalValue(3), 0);
}

TEST(FarmEnemy, ADeliveryCountsForItsGoalAndRemovesIt)
{
    CPredatorFarm farm;
    CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, 1, CVector2{1000, 800});
    bear.InstantCage();
    EXPECT_TRUE(bear.OnClick(bear.GetPosition()));
    EXPECT_EQ(bear.m_State, CEnemy::StateToDepot);
    // Bear and cage switch to the flight together.
    EXPECT_EQ(bear.m_Cage->m_State, CCage::CageToDepot);
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return farm.m_View.Objects().GetEnemies().empty(); }));
    // The goal rises only once the bear has arrived and left the level's list; the events are read
    // afterwards because the bear is gone by then.
    EXPECT_EQ(farm.GoalValue(3), 1);
    EXPECT_TRUE(farm.HubSaw("ProductTaken product"));
    EXPECT_TRUE(farm.HubSaw("EnemyRemoved bear"));
}

TEST(FarmEnemy, TheProductOfAPredatorOnItsWayToTheDepotDoesNotExpire)
{
    SPredatorFarmSetup setup;
    // It would blink out 100 ms into the 500 ms flight.
    setup.m_CagedBear = "life_time=\"100\" warning_time=\"0\"";
    CPredatorFarm farm(setup);
    CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, 1, CVector2{1000, 800});
    bear.InstantCage();
    ASSERT_TRUE(bear.SendToDepot());
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return farm.m_View.Objects().GetEnemies().empty(); }));
    // Had the product expired on the way, the delivery would have had nothing to hand over and the
    // goal would have stayed at 0.
    EXPECT_EQ(farm.GoalValue(3), 1);
    EXPECT_TRUE(farm.HubSaw("ProductTaken product"));
}

} // namespace
} // namespace game::test
