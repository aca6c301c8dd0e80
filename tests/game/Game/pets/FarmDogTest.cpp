/*
 * Follows a dog through chasing, fighting and caging a predator, and through the ways this can be
 * cut short. The dog holds its target in m_Enemy and its finished catches in m_CaughtEnemies,
 * while the predator is marked by m_HeldByDog during a fight. The tests place the two at a chosen
 * distance, run the level until the dog reaches a state, then disturb one side and check that both
 * are released. Timings are read from the level's clock.
 */
#include "PredatorFarm.h"

#include "Game/LevelObjects.h"
#include "Game/pets/Dog.h"
#include "Game/pets/Enemy.h"
#include "Game/service/Cage.h"

#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CVector2;

// A missing object counts as not shown, so a false result alone does not prove that the object
// exists.
bool Shown(const qe::CSceneObject* object)
{
    return object && !object->HasAnyFlag(qe::CSceneObject::FlagHidden);
}

// A dog standing next to a still bear: the level sets it on the bear at its next step.
struct SDogAndBear
{
    // The gap picks the opening: 5 brings the dog straight into a fight, 400 makes it chase first.
    // The dog is stopped before it is placed, so that no earlier walk carries it away from that
    // spot.
    explicit SDogAndBear(CPredatorFarm& farm, float gap = 5.0f)
        : m_Bear(farm.SpawnAt(CEnemy::TypeBear, 1, CVector2{1000, 800})), m_Dog(farm.AddDog())
    {
        m_Dog.StopMoving();
        m_Dog.SetPositionDirect(1000 + gap, 800);
    }

    // Members are initialised in the order of declaration, so the bear is spawned before the dog.
    CEnemy& m_Bear;
    CDog& m_Dog;
};

// Each level takes 500 ms off the 3000 ms fight: level 1 gives 2500 and level 6 gives 0. Level 7
// would come to -500 and must stay at 0.
TEST(FarmDog, AFightLastsLessForEachShopLevelAndEndsWithThePredatorFullyCaged)
{
    struct SCase
    {
        int level;
        int32_t fight; // ms
    };
    for (const SCase& c : {SCase{0, 3000}, SCase{1, 2500}, SCase{2, 2000}, SCase{6, 0}, SCase{7, 0}})
    {
        SPredatorFarmSetup setup;
        setup.m_DogLevel = c.level;
        CPredatorFarm farm(setup);
        SDogAndBear scene(farm);
        CDog& dog = scene.m_Dog;
        CEnemy& bear = scene.m_Bear;
        // Clears out what was heard during the set-up, so that "dog_fight" below can only come
        // from the fight.
        farm.TakeSounds();
        ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return dog.m_State == CDog::StateFighting; }, 1)) << c.level;
        const int32_t start = farm.m_Harness.LevelTime();
        EXPECT_GE(dog.m_Z, 10000.0f);
        // During the fight the depth is set high instead of following the feet; the flag must be
        // back on once the fight ends.
        EXPECT_FALSE(dog.m_ZFromFeet);
        EXPECT_TRUE(Shown(dog.FindChild(vx::IdString("battle"))));
        // The dog stood at 1005, so it has been moved onto the bear's own x.
        EXPECT_EQ(dog.GetPosition().X, 1000.0f);
        const std::vector<std::string> sounds = farm.TakeSounds();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "dog_fight"), sounds.end());
        // The dog's "battle" picture stands for both animals, so the bear's own picture is hidden
        // meanwhile.
        EXPECT_FALSE(Shown(bear.GetCurrentImage()));
        EXPECT_TRUE(bear.m_HeldByDog);

        ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return bear.m_State == CEnemy::StateCaged; }, 1, 4000));
        const int32_t fought = farm.m_Harness.LevelTime() - start;
        EXPECT_GE(fought, c.fight) << c.level;
        // A level 1 fight may measure 2500 to 2502 ms; the slack covers the steps in which the two
        // states are noticed.
        EXPECT_LE(fought, c.fight + 2) << c.level;
        ASSERT_NE(bear.m_Cage, nullptr);
        EXPECT_TRUE(bear.m_Cage->IsComplete());
        EXPECT_FALSE(bear.m_HeldByDog);
        EXPECT_EQ(dog.m_State, CDog::StateIdle);
        EXPECT_TRUE(dog.m_ZFromFeet);
        EXPECT_FALSE(Shown(dog.FindChild(vx::IdString("battle"))));
        EXPECT_EQ(dog.m_CaughtEnemies, std::vector<CEnemy*>{&bear});
    }
}

TEST(FarmDog, ALevelZeroDogIgnoresPredatorsWhileItsCatchIsOnTheFarmAndCatchesAgainOnceItLeft)
{
    CPredatorFarm farm;
    SDogAndBear scene(farm);
    CDog& dog = scene.m_Dog;
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return scene.m_Bear.m_State == CEnemy::StateCaged; }));

    EXPECT_EQ(dog.m_CaughtEnemies.size(), 1u);
    CEnemy& second = farm.SpawnAt(CEnemy::TypeBear, 1, CVector2{1300, 900});
    farm.Advance(500);
    // The second bear is free and within reach, yet the one catch still on the farm keeps the dog
    // from going for it.
    EXPECT_EQ(dog.m_State, CDog::StateIdle);
    EXPECT_EQ(dog.m_Enemy, nullptr);
    EXPECT_FALSE(second.m_HeldByDog);

    ASSERT_TRUE(scene.m_Bear.SendToDepot());
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return dog.m_Enemy == &second; }));
    // The delivered bear must be off the list by the time the dog picks its next target.
    EXPECT_TRUE(dog.m_CaughtEnemies.empty());
    EXPECT_EQ(dog.m_State, CDog::StateChasing);
}

TEST(FarmDog, ItReAimsAtMostTwiceASecondAndGivesUpAPredatorTheCageHasABarOn)
{
    CPredatorFarm farm;
    CEnemy& bear = farm.Spawn(CEnemy::TypeBear, 1);
    CDog& dog = farm.AddDog();
    dog.StopMoving();
    dog.SetPositionDirect(bear.GetPosition().X + 600, bear.GetPosition().Y);
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return dog.m_State == CDog::StateChasing; }));

    std::vector<int32_t> aims = {farm.m_Harness.LevelTime()};
    CVector2 target = dog.m_WalkTarget;
    // 150 frames of 16 ms cover 2400 ms. The first frame past a 500 ms wait comes at 512 ms, which
    // leaves room for four re-aims.
    for (int frame = 0; frame < 150; ++frame)
    {
        farm.m_Harness.Step(16);
        // A re-aim is noticed only by a changed target, so the bear has to keep walking for this
        // to work.
        if (dog.m_WalkTarget.X != target.X || dog.m_WalkTarget.Y != target.Y)
        {
            aims.push_back(farm.m_Harness.LevelTime());
            target = dog.m_WalkTarget;
        }
    }
    // The start of the chase and two re-aims, which gives at least two gaps to compare.
    ASSERT_GE(aims.size(), 3u);
    for (size_t i = 1; i < aims.size(); ++i)
        EXPECT_GT(aims[i] - aims[i - 1], 500);
    ASSERT_EQ(dog.m_State, CDog::StateChasing);

    // The player's click starts the cage, and the dog must let go at its next step without
    // counting a catch.
    EXPECT_TRUE(bear.OnClick(bear.GetPosition()));
    farm.m_Harness.Step(16);
    EXPECT_EQ(dog.m_State, CDog::StateIdle);
    EXPECT_EQ(dog.m_Enemy, nullptr);
    EXPECT_FALSE(bear.m_HeldByDog);
    EXPECT_TRUE(dog.m_CaughtEnemies.empty());
}

TEST(FarmDog, APredatorCagedByTheBonusAndDeliveredMidFightLeavesTheDogIdle)
{
    CPredatorFarm farm;
    SDogAndBear scene(farm);
    CDog& dog = scene.m_Dog;
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return dog.m_State == CDog::StateFighting; }));
    farm.m_View.ApplyBonus(CLevelObjects::INSTANT_CAGE);
    ASSERT_EQ(scene.m_Bear.m_State, CEnemy::StateCaged);
    ASSERT_TRUE(scene.m_Bear.SendToDepot());
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return farm.m_View.Objects().GetEnemies().empty(); }));
    EXPECT_EQ(dog.m_State, CDog::StateIdle);
    EXPECT_EQ(dog.m_Enemy, nullptr);
    EXPECT_TRUE(dog.m_CaughtEnemies.empty());
    EXPECT_TRUE(dog.m_ZFromFeet);
    // The fight's end never comes.
    farm.Advance(3500);
    // 3500 ms is longer than the 3000 ms a level 0 fight lasts, so a leftover fight timer would
    // have fired by now.
    EXPECT_EQ(dog.m_State, CDog::StateIdle);
}

TEST(FarmDog, ADogThrownOutWhileFightingOrChasingLetsItsPredatorWalkOnAndTouchesItNoMore)
{
    for (const bool fighting : {true, false})
    {
        CPredatorFarm farm;
        SDogAndBear scene(farm, fighting ? 5.0f : 400.0f);
        CDog& dog = scene.m_Dog;
        CEnemy& bear = scene.m_Bear;
        const int awaited = fighting ? CDog::StateFighting : CDog::StateChasing;
        ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return dog.m_State == awaited; })) << fighting;
        dog.OnAttacked();
        EXPECT_EQ(dog.m_Enemy, nullptr);
        EXPECT_FALSE(bear.m_HeldByDog);
        EXPECT_EQ(bear.m_State, CEnemy::StateActive);
        EXPECT_TRUE(Shown(bear.GetCurrentImage()));
        const CVector2 from = bear.GetPosition();
        farm.Advance(200);
        const CVector2 to = bear.GetPosition();
        // The bear's direction isn't fixed, so a change in either coordinate proves that it walks
        // again.
        EXPECT_TRUE(from.X != to.X || from.Y != to.Y) << fighting;
        // The predator leaves before the throw ends; the dog's leaving and its fight's end touch nothing.
        bear.RemoveFromScene();
        farm.Advance(3500);
        // A predator that merely leaves the scene is no delivery, so the goal stays at 0.
        EXPECT_EQ(farm.GoalValue(3), 0);
    }
}

} // namespace
} // namespace game::test
