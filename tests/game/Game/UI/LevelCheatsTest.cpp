/*
 * Fires cheats through the shared cheat engine at a level built by the goals-window fixture, then
 * reads the outcome from the level's view: coins, clock, drop schedule and scene objects. A test
 * starts the level first, since the cheats act on the running one. New objects wait before they
 * join the scene, so a frame of zero length is run before they are counted. The later tests take a
 * won level, a window that is gone, an unknown product id and a scene without grass, where a cheat
 * has to change nothing.
 */
#include "Game/UI/LevelCheats.h"
#include "Game/AreaProduce.h"
#include "Game/LevelView.h"
#include "Game/objects/Product.h"
#include "Game/pets/Cat.h"
#include "Game/pets/Dog.h"
#include "Game/pets/Enemy.h"
#include "Misc/CheatEngine.h"

#include "GoalsWindowFixture.h"

#include "qe/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using Cheat = CCheatEngine::Cheat;

// The cheats reach the level through the engine, as typed keys do.
class LevelCheats : public CGoalsWindowFixture
{
public:
    explicit LevelCheats(bool withGrass = true) : CGoalsWindowFixture(withGrass) {}

    // Public, as is Count: the table's lambdas reach both through a LevelCheats reference, and a
    // test class derived from the fixture could not use protected members that way.
    CLevelView& View() { return m_Window->GetLevelView(); }
    // The scene's objects of the class, prototypes and the ones waiting to join included.
    template <typename T> size_t Count()
    {
        // A frame of no duration lets the waiting objects join the scene's list without moving the
        // level's time on.
        Frame(*m_Parent, 0);
        size_t count = 0;
        for (const auto& object : View().GetScene()->GetObjects())
            count += dynamic_cast<T*>(object.get()) != nullptr;
        return count;
    }
};

class LevelCheatsWithoutGrass : public LevelCheats
{
protected:
    LevelCheatsWithoutGrass() : LevelCheats(false) {}
};

TEST_F(LevelCheats, EachCheatActsOnTheRunningLevel)
{
    // The table is static only in its content: the checks are stored beside their cheats and run
    // after each has been fired at a level of its own.
    const struct
    {
        const char* m_Code;
        Cheat m_Kind;
        int32_t m_Value;
        // Gets the fixture as an argument, so the lambdas need no capture.
        std::function<void(LevelCheats&)> m_Check;
    } cases[] = {
        {"C2", CCheatEngine::CheatDropCat, 2,
         [](LevelCheats& t)
         {
             ASSERT_EQ(t.Count<CCat>(), 2u); // with the prototype
             // Count has already run the joining frame, so the cat is in this list; the prototype
             // is not, hence one here against two above.
             ASSERT_EQ(t.View().Objects().GetFallingCats().size(), 1u);
             EXPECT_EQ(t.View().Objects().GetFallingCats().front()->m_CollectLevel, 2);
         }},
        {"D2", CCheatEngine::CheatDropDogs, 2, [](LevelCheats& t) { EXPECT_EQ(t.Count<CDog>(), 4u); }},
        {"M", CCheatEngine::CheatAddCoins, 0,
         [](LevelCheats& t) { EXPECT_EQ(t.View().GetCoinsCount(), 1000250); }},
        {"S", CCheatEngine::CheatWinNow, 0,
         [](LevelCheats& t)
         {
             EXPECT_TRUE(t.View().IsWon());
             // No time has passed since the start, and this cheat leaves the clock as it stands.
             EXPECT_EQ(t.View().GetClock().GetSeconds(), 0);
         }},
        {"H", CCheatEngine::CheatWinSilver, 0,
         [](LevelCheats& t)
         {
             EXPECT_TRUE(t.View().IsWon());
             // Silver and bronze differ by the clock at the win: 300 seconds here, 301 for bronze.
             EXPECT_EQ(t.View().GetClock().GetSeconds(), 300);
         }},
        {"N", CCheatEngine::CheatWinBronze, 0,
         [](LevelCheats& t)
         {
             EXPECT_TRUE(t.View().IsWon());
             EXPECT_EQ(t.View().GetClock().GetSeconds(), 301);
         }},
        {"P01", CCheatEngine::CheatDropProduct, 1,
         [](LevelCheats& t) { EXPECT_EQ(t.Count<CProduct>(), 2u); }},
        {"Z", CCheatEngine::CheatGrowGrass, 0,
         [](LevelCheats& t)
         { EXPECT_GE(CAreaProduce::Find(*t.View().GetScene())->GetTiles().size(), 100u); }},
    };
    for (const auto& c : cases)
    {
        // A new level for each case, because a level won by one cheat would refuse the next.
        StartLevel();
        CCheatEngine::Instance().Fire(c.m_Kind, c.m_Value);
        c.m_Check(*this);
        ExpectNoErrors();
        // A failed ASSERT inside a check leaves only the lambda, so the loop has to look for it
        // and stop here.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(LevelCheats, ThePredatorCodesSendBearsWithTheirTaskOrAFerret)
{
    // Values 0 to 2 are bears whose task equals the value; 3 is a ferret with task 0.
    const struct
    {
        int32_t m_Value;
        int m_Type, m_Task;
    } cases[] = {{0, CEnemy::TypeBear, 0},
                 {1, CEnemy::TypeBear, 1},
                 {2, CEnemy::TypeBear, 2},
                 {3, CEnemy::TypeFerret, 0}};
    StartLevel();
    for (const auto& c : cases)
    {
        // One level serves all four cases and its schedule keeps growing, so each case is measured
        // against the size just before it and read from the back.
        const size_t before = View().GetDropSchedule().size();
        CCheatEngine::Instance().Fire(CCheatEngine::CheatDropEnemy, c.m_Value);
        ASSERT_EQ(View().GetDropSchedule().size(), before + 1) << c.m_Value;
        const CEnemy& enemy = *View().GetDropSchedule().back().first;
        EXPECT_EQ(enemy.m_EnemyType, c.m_Type) << c.m_Value;
        EXPECT_EQ(enemy.m_Task, c.m_Task) << c.m_Value;
    }
}

// The product hangs just above the top edge and starts its fall onto the grass within 100 ms.
TEST_F(LevelCheats, AProductFallsOntoTheGrassAfterAShortDelay)
{
    StartLevel();
    View().BeginPlay();
    CCheatEngine::Instance().Fire(CCheatEngine::CheatDropProduct, 1);
    // Without this joining frame the new product would not yet be among the falling ones.
    Frame(*m_Parent, 0);
    ASSERT_EQ(View().Objects().GetFallingProducts().size(), 1u);
    CProduct* const dropped = *View().Objects().GetFallingProducts().begin();
    ASSERT_NE(dropped, nullptr);
    const float start = dropped->GetPosition().Y;
    EXPECT_LT(start, 0.0f);
    // 101 steps of 1 ms go one past the longest delay of 100 ms, so the fall has begun by the end.
    for (int ms = 0; ms < 101; ++ms)
        Frame(*m_Parent, 1);
    EXPECT_GT(dropped->GetPosition().Y, start);
}

TEST_F(LevelCheats, AWonLevelTakesNoMoreCheats)
{
    StartLevel();
    CCheatEngine::Instance().Fire(CCheatEngine::CheatWinNow, 0);
    ASSERT_TRUE(View().IsWon());
    // Taken after the win, so that only the cheats fired below could change it.
    const size_t schedule = View().GetDropSchedule().size();
    CCheatEngine::Instance().Fire(CCheatEngine::CheatAddCoins, 0);
    CCheatEngine::Instance().Fire(CCheatEngine::CheatDropEnemy, 1);
    CCheatEngine::Instance().Fire(CCheatEngine::CheatWinSilver, 0);
    // The starting coins; on a running level the coin cheat would have made them 1000250.
    EXPECT_EQ(View().GetCoinsCount(), 250);
    EXPECT_EQ(View().GetDropSchedule().size(), schedule);
    // The silver cheat would have left 300 here.
    EXPECT_EQ(View().GetClock().GetSeconds(), 0);
}

// A gone window leaves no handler behind: the cheats that follow reach nothing.
TEST_F(LevelCheats, TheWindowTakesItsHandlerWithIt)
{
    StartLevel();
    // Both pointers go, so that the parent does not keep the window alive.
    m_Window = nullptr;
    m_Parent = nullptr;
    CCheatEngine::Instance().Fire(CCheatEngine::CheatAddCoins, 0);
    CCheatEngine::Instance().Fire(CCheatEngine::CheatGrowGrass, 0);
    ExpectNoErrors();
}

TEST_F(LevelCheats, AProductIdWithoutAProductDropsNothingAfterItsAssertion)
{
    StartLevel();
    CCheatEngine::Instance().Fire(CCheatEngine::CheatDropProduct, 27);
    EXPECT_EQ(m_Log.CountAssertions("obj != m_ProductNames.end() && \"Product String ID wasn't found.\""),
              1u);
    // Only the prototype is left, so nothing was dropped.
    EXPECT_EQ(Count<CProduct>(), 1u);
}

// Products and grass need the grass area; a scene without one gets the assertion and nothing more.
TEST_F(LevelCheatsWithoutGrass, ProductsAndGrassNeedTheGrassAreaAndDoNothingWithoutIt)
{
    StartLevel();
    // Product 1 exists, as the tests above show, so the absent area is the only reason for a
    // refusal.
    for (const Cheat kind : {CCheatEngine::CheatDropProduct, CCheatEngine::CheatGrowGrass})
        CCheatEngine::Instance().Fire(kind, 1);
    // One assertion from each of the two cheats.
    EXPECT_EQ(m_Log.CountAssertions("area"), 2u);
    EXPECT_EQ(Count<CProduct>(), 1u);
}

} // namespace
} // namespace game::test
