/*
 * Puts predators on a test farm, builds cages round them and checks how the two objects move
 * together through their states. A click or a direct caging call adds bars. The cage goes from
 * building to holding, breaking and broken, while the predator goes from active to caged, breaking
 * free and running away. Level time drives the losses and the later changes, so the tests stop the
 * clock just before or at a limit and then step a frame to let the change show. Results are read
 * from the objects, the child pictures, the sounds taken since the last look and the hub's
 * messages.
 */
#include "../pets/PredatorFarm.h"

#include "Game/pets/Enemy.h"
#include "Game/service/Cage.h"

#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CVector2;

// A null object counts as not shown, so a negative check holds for a hidden picture and for a null
// one alike. Only the object's own flag is read, not that of a parent.
bool Shown(const qe::CSceneObject* object)
{
    return object && !object->HasAnyFlag(qe::CSceneObject::FlagHidden);
}

const qe::CSceneObject* Child(const CCage& cage, const char* id)
{
    return cage.FindChild(vx::IdString(id));
}

// Matches whole names only: "cage_click" is not found inside a longer sound name.
bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The wooden cage: 5 bars, clicks 300 ms apart at least, a bar lost per 1000 ms, the predator still from
// the third bar, holding 4000 ms and breaking in 2000 ms.
TEST(FarmCage, ClicksBuildTheCageBarByBarThenItHoldsBreaksAndThePredatorRunsOff)
{
    CPredatorFarm farm;
    CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, 1, CVector2{1000, 800});
    // The full speed is kept before the first click, because the steps below compare against
    // fractions of it.
    const float speed = bear.m_Speed;
    const int32_t t0 = farm.m_Harness.LevelTime();

    // Apart from the time and the click flag, a row holds what is expected right after its click.
    // Below three bars the speed is 1 - bars / 3 of the full one, so two bars leave a third; from
    // three bars on it is 0.
    struct SStep
    {
        int32_t at; // ms after the first click
        bool click;
        int bars;
        float speedFactor;
        bool clickSound;
    };
    // The click at 200 comes less than 300 ms after the one at 0, so it adds no bar and makes no
    // sound, yet OnClick still returns true. The one at 1100 is exactly 300 ms after 800 and
    // counts.
    const SStep steps[] = {
        {0, true, 1, 2.0f / 3, true},      {200, true, 1, 2.0f / 3, false}, {400, true, 2, 1.0f / 3, true},
        {800, true, 3, 0.0f, true},        {1100, true, 3, 0.0f, true},     {1400, true, 4, 0.0f, true},
    };
    for (const SStep& step : steps)
    {
        farm.AdvanceTo(t0 + step.at);
        if (step.at == 1100)
        {
            // A bar fell off at 1000 ms: the click at 1100 puts it back.
            ASSERT_NE(bear.m_Cage, nullptr);
            EXPECT_EQ(bear.m_Cage->m_Bars, 2);
            EXPECT_FLOAT_EQ(bear.m_CurrentSpeed, speed / 3);
        }
        EXPECT_TRUE(bear.OnClick(bear.GetPosition())) << step.at;
        ASSERT_NE(bear.m_Cage, nullptr);
        EXPECT_EQ(bear.m_Cage->m_Bars, step.bars) << step.at;
        EXPECT_EQ(bear.m_Cage->m_State, CCage::CageBuilding) << step.at;
        EXPECT_FLOAT_EQ(bear.m_CurrentSpeed, speed * step.speedFactor) << step.at;
        // TakeSounds hands over the sounds since the last call, so the click sound of the row at 0
        // cannot answer for the row at 200.
        EXPECT_EQ(Contains(farm.TakeSounds(), "cage_click"), step.clickSound) << step.at;
        EXPECT_TRUE(Shown(Child(*bear.m_Cage, "bear_wooden_cage"))) << step.at;
        farm.m_Harness.Step(1);
    }
    EXPECT_TRUE(farm.m_View.Flags().m_EnemyClicked);

    // The fifth bar at 1700 completes the cage, before the next loss would fall due at 2000. The
    // building picture gives way to the "_break" one, and the bear's own image is hidden.
    farm.AdvanceTo(t0 + 1700);
    EXPECT_TRUE(bear.OnClick(bear.GetPosition()));
    CCage& cage = *bear.m_Cage;
    EXPECT_EQ(cage.m_Bars, 5);
    EXPECT_EQ(cage.m_State, CCage::CageHolding);
    EXPECT_EQ(bear.m_State, CEnemy::StateCaged);
    EXPECT_TRUE(farm.HubSaw("EnemyCaged bear"));
    EXPECT_FALSE(Shown(Child(cage, "bear_wooden_cage")));
    EXPECT_TRUE(Shown(Child(cage, "bear_wooden_cage_break")));
    EXPECT_FALSE(Shown(bear.GetCurrentImage()));
    farm.TakeSounds();

    // The hold runs from the last click, 1700 + 4000 = 5700. The clock is brought to 5699; after
    // one step of 1 ms the cage must still hold, and after the second it must be breaking.
    farm.AdvanceTo(t0 + 1700 + 4000 - 1);
    farm.m_Harness.Step(1);
    EXPECT_EQ(cage.m_State, CCage::CageHolding);
    farm.m_Harness.Step(1);
    EXPECT_EQ(cage.m_State, CCage::CageBreaking);
    EXPECT_EQ(bear.m_State, CEnemy::StateBreakingFree);
    EXPECT_TRUE(Contains(farm.TakeSounds(), "cage_breaking"));
    // The one sound still live here is remembered by its id, to check later that it ends when the
    // cage breaks.
    const std::vector<int32_t> live = farm.m_Harness.Audio().LiveIds();
    ASSERT_EQ(live.size(), 1u);

    // 4000 ms of holding and 2000 ms of breaking after the click at 1700.
    farm.AdvanceTo(t0 + 1700 + 6000);
    farm.m_Harness.Step(1);
    EXPECT_EQ(cage.m_State, CCage::CageBroken);
    EXPECT_EQ(bear.m_State, CEnemy::StateRunningAway);
    EXPECT_TRUE(Contains(farm.TakeSounds(), "cage_broke_enemy_flee"));
    EXPECT_FALSE(farm.m_Harness.Audio().HasSound(live[0]));
    EXPECT_FALSE(Shown(Child(cage, "bear_wooden_cage_break")));

    // Off the left side of the scene (it stood left of the middle), where it leaves with its cage.
    ASSERT_TRUE(farm.m_Harness.RunUntil([&] { return farm.m_View.Objects().GetEnemies().empty(); }));
    // The enemy list is empty by now, so only the hub's messages are read and no longer the bear
    // or cage references.
    EXPECT_TRUE(farm.HubSaw("EnemyRemoved bear"));
}

TEST(FarmCage, AnUnclickedCageLosesABarASecondAndVanishesAtNoneGivingThePredatorItsSpeedBack)
{
    CPredatorFarm farm;
    CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, 1, CVector2{1000, 800});
    const int32_t t0 = farm.m_Harness.LevelTime();
    bear.OnClick(bear.GetPosition());
    // The second click does not restart the loss period: the bars still fall at 1000 and 2000,
    // counted from the first click, and not at 1400.
    farm.AdvanceTo(t0 + 400);
    bear.OnClick(bear.GetPosition());
    ASSERT_NE(bear.m_Cage, nullptr);
    CCage& cage = *bear.m_Cage;
    ASSERT_EQ(cage.m_Bars, 2);

    farm.AdvanceTo(t0 + 1000);
    farm.m_Harness.Step(1);
    EXPECT_EQ(cage.m_Bars, 1);
    farm.AdvanceTo(t0 + 2000);
    farm.m_Harness.Step(1);
    EXPECT_EQ(cage.m_Bars, 0);
    EXPECT_EQ(cage.m_State, CCage::CageIdle);
    EXPECT_FALSE(Shown(Child(cage, "bear_wooden_cage")));
    // With no bars left the predator has its whole speed again and is active, while its cage
    // object stays and is used for the next click.
    EXPECT_FLOAT_EQ(bear.m_CurrentSpeed, bear.m_Speed);
    EXPECT_EQ(bear.m_State, CEnemy::StateActive);
    // An idle cage takes no clicks of its own; the predator's next click builds it again.
    EXPECT_FALSE(cage.OnClick(cage.GetPosition()));
    farm.Advance(300);
    EXPECT_TRUE(bear.OnClick(bear.GetPosition()));
    EXPECT_EQ(cage.m_Bars, 1);
}

// The cage is a clone of the scene's hidden prototype: from its first bar it is drawn and takes clicks, whether
// the player's clicks or a dog's fight built it.
TEST(FarmCage, ACageIsDrawnAndClickableFromItsFirstBarHoweverItWasBuilt)
{
    // Lambdas without captures turn into the plain function pointer, so another way to build a
    // cage needs just one more row.
    const struct
    {
        const char* m_Name;
        void (*m_Build)(CEnemy&);
    } cases[] = {
        {"a click", [](CEnemy& enemy) { enemy.OnClick(enemy.GetPosition()); }},
        {"a fight", [](CEnemy& enemy) { enemy.CageFully(); }},
    };
    for (const auto& c : cases)
    {
        // Each case gets its own farm, so a cage built by the first cannot affect the second.
        CPredatorFarm farm;
        CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, 0, CVector2{1000, 800});
        c.m_Build(bear);
        ASSERT_NE(bear.m_Cage, nullptr) << c.m_Name;
        farm.m_Harness.Step(16);
        EXPECT_FALSE(bear.m_Cage->HasAnyFlag(qe::CSceneObject::NotClickable)) << c.m_Name;
    }
}

TEST(FarmCage, AClickOnTheCageCountsForThePredator)
{
    CPredatorFarm farm;
    CEnemy& ferret = farm.SpawnAt(CEnemy::TypeFerret, 0, CVector2{1500, 800});
    ferret.OnClick(ferret.GetPosition());
    ASSERT_NE(ferret.m_Cage, nullptr);
    // 300 ms after the first click is just enough for the next one to count, so the click on the
    // cage makes two bars.
    farm.Advance(300);
    EXPECT_TRUE(ferret.m_Cage->OnClick(ferret.m_Cage->GetPosition()));
    EXPECT_EQ(ferret.m_Cage->m_Bars, 2);
    EXPECT_TRUE(Shown(Child(*ferret.m_Cage, "ferret_wooden_cage")));
}

TEST(FarmCage, TheShopLevelPicksTheKindAndACageThatHoldsForeverNeverBreaks)
{
    struct SCase
    {
        int shopLevel;
        int bars;
        const char* picture;
    };
    // Levels outside the range take the nearest kind: -1 gives the wooden cage like 0, and 5 gives
    // the titan cage like 3.
    for (const SCase& c : {SCase{-1, 5, "bear_wooden_cage"}, SCase{0, 5, "bear_wooden_cage"},
                           SCase{1, 6, "bear_semi_metal_cage"}, SCase{2, 7, "bear_metal_cage"},
                           SCase{3, 8, "bear_titan_cage"}, SCase{5, 8, "bear_titan_cage"}})
    {
        SPredatorFarmSetup setup;
        setup.m_CageLevel = c.shopLevel;
        // The titan cage holds for good.
        setup.m_ConfigEdits = {{"bars=\"8\" hold_time=\"12000\"", "bars=\"8\" hold_time=\"0\""}};
        CPredatorFarm farm(setup);
        CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, 1, CVector2{1000, 800});
        // InstantCage needs no clicks: the predator is caged at once, and the picture is already
        // the "_break" one of a holding cage.
        bear.InstantCage();
        ASSERT_NE(bear.m_Cage, nullptr) << c.shopLevel;
        EXPECT_EQ(bear.m_Cage->m_MaxBars, c.bars) << c.shopLevel;
        EXPECT_EQ(bear.m_State, CEnemy::StateCaged) << c.shopLevel;
        EXPECT_TRUE(Shown(Child(*bear.m_Cage, (std::string(c.picture) + "_break").c_str()))) << c.shopLevel;
        if (c.shopLevel >= 3)
        {
            // 30000 ms is well past the 12000 ms the config had before the edit, so a cage that
            // still holds shows that a hold time of 0 means no end.
            farm.Advance(30000);
            EXPECT_EQ(bear.m_Cage->m_State, CCage::CageHolding) << c.shopLevel;
        }
    }
}

} // namespace
} // namespace game::test
