/*
 * Covers the goals and coins of a level, and the conversion of points between screen and scene.
 * The goal tests build a level from a short list of goals, change coins or progress through the
 * view, and read the result from the view, the window's recorded calls and the balance event. The
 * conversion test installs a fit whose offset and scale it can change while the view exists. Both
 * fixtures register something global and take it back in their destructors.
 */
#include "LevelViewFixture.h"

#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/SceneFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game::test
{
namespace
{

class LevelViewGoals : public CLevelViewFixture
{
protected:
    // Records each announced balance, so tests can check the number and order of the events and
    // not just the final sum.
    LevelViewGoals()
    {
        CGameEvents::Instance().GetLevelEvents().BalanceChanged.Subscribe(this, [this](int coins)
                                                                          { m_Balances.push_back(coins); });
    }
    // The events object is a singleton that outlives the test, and the subscribed lambda holds
    // this; left in place, it would be called on a destroyed fixture.
    ~LevelViewGoals() override { CGameEvents::Instance().UnsubscribeAll(this); }

    static std::string WithGoals(const std::string& goals,
                                 const std::string& attributes = R"(Name="4" StartMoney="100")")
    {
        return Level(attributes, "<Goals>" + goals + "</Goals>");
    }
    // Reduces the goals to pairs of type and progress in the view's own order; the target is left
    // out.
    std::vector<std::pair<int, int>> Goals() const
    {
        std::vector<std::pair<int, int>> goals;
        for (const CLevelGoal& goal : m_View->GetGoals().Get())
            goals.emplace_back(goal.m_Type, goal.m_Value);
        return goals;
    }

    std::vector<int> m_Balances;
};

// Types 32, 0, 29, 0 come out as 0, 0, 29, 32. Of the two money goals the later one, with target
// 900, stands first, and it alone takes the start money of 100 when the level starts.
TEST_F(LevelViewGoals, GoalsStayInTypeOrderAndTheFreshLevelsMoneyGoalStartsAtTheStartMoney)
{
    Build(WithGoals(
        R"(<g Type="32" Val="3"/><g Type="0" Val="500"/><g Type="29" Val="50"/><g Type="0" Val="900"/>)"));
    using Goal = std::pair<int, int>;
    EXPECT_EQ(Goals(), (std::vector<Goal>{{0, 0}, {0, 0}, {29, 0}, {32, 0}}));
    EXPECT_EQ(m_View->GetGoals().Get()[0].m_Target, 900); // a later goal of a type goes first
    m_View->Start();
    EXPECT_EQ(Goals(), (std::vector<Goal>{{0, 100}, {0, 0}, {29, 0}, {32, 0}}));
    EXPECT_EQ(m_Window.Balance(), u"100");
}

// Start money 100, plus 70, minus 30 leaves 140. Goal 29 counts only the 30 spent, not the 70
// earned, and does so whether or not a money goal stands before it.
TEST_F(LevelViewGoals, MoneyMovesTheMoneyGoalOnlyAsTheFirstGoalAndSpendingCountsForGoal29)
{
    const struct
    {
        const char* m_Goals;
        std::vector<std::pair<int, int>> m_After;
    } cases[] = {
        {R"(<g Type="0" Val="500"/><g Type="29" Val="50"/>)", {{0, 100 + 70 - 30}, {29, 30}}},
        {R"(<g Type="29" Val="50"/><g Type="32" Val="9"/>)", {{29, 30}, {32, 0}}},
    };
    for (const auto& c : cases)
    {
        // Cleared before Start, so the two expected balances also show that Start announces none
        // for the start money.
        m_Balances.clear();
        Build(WithGoals(c.m_Goals));
        m_View->Start();
        m_View->AddCoins(70);
        m_View->AddCoins(-30);
        EXPECT_EQ(Goals(), c.m_After) << c.m_Goals;
        EXPECT_EQ(m_View->GetCoinsCount(), 140);
        EXPECT_EQ(m_Window.Balance(), u"140");
        EXPECT_EQ(m_Balances, (std::vector<int>{170, 140}));
        // Build loads the definition before it replaces the view, so without this the old view
        // would still exist while its definition changes.
        m_View.reset();
    }
}

TEST_F(LevelViewGoals, AMetGoalStaysMetAndTheLastMetGoalWinsOnce)
{
    Build(WithGoals(R"(<g Type="32" Val="3"/><g Type="10" Val="2"/>)"));
    m_View->Start();
    // No type is passed, yet the value lands in the goal of type 32. Its target is 3, so this call
    // meets it and the lower value that follows changes nothing.
    m_View->SetGoalValue(3);
    m_View->SetGoalValue(1);
    EXPECT_EQ(Goals(), (std::vector<std::pair<int, int>>{{10, 0}, {32, 3}}));
    m_View->AddGoalProgress(10, 1);
    // Goal 10 is still unmet at 1 of 2, so its progress can go back to 0.
    m_View->RemoveGoalProgress(10);
    m_View->RemoveGoalProgress(32); // met: no change
    m_View->RemoveGoalProgress(28); // not a goal of the level
    EXPECT_EQ(Goals(), (std::vector<std::pair<int, int>>{{10, 0}, {32, 3}}));
    EXPECT_FALSE(m_View->IsWon());
    m_View->AddGoalProgress(10, 2);
    // Progress after the win must not open the end dialog a second time, which the count below
    // checks.
    m_View->AddGoalProgress(10, 1);
    EXPECT_TRUE(m_View->IsWon());
    std::vector<std::string> calls = m_Window.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenEndLevelDialog"), 1);
}

// Both calls win although neither goal is met. Silver sets the clock to the silver time, 5, and
// bronze to one second past it, 6, the first second that no longer counts as silver.
TEST_F(LevelViewGoals, TheGoalsDialogShowsTheLevelAndTheDevelopersWinsSetTheirSeconds)
{
    const struct
    {
        void (CLevelView::*m_Win)();
        int m_Seconds;
    } cases[] = {{&CLevelView::WinLevelWithSilver, 5}, {&CLevelView::WinLevelWithBronze, 6}};
    for (const auto& c : cases)
    {
        Build(WithGoals(R"(<g Type="31" Val="1"/><g Type="32" Val="3"/>)",
                        R"(Name="4" GoldTime="3" SilverTime="5")"));
        m_View->ShowGoals();
        ((*m_View).*c.m_Win)();
        EXPECT_EQ(m_View->GetClock().GetSeconds(), c.m_Seconds);
        EXPECT_TRUE(m_View->IsWon());
        EXPECT_EQ(m_Window.Take(), (std::vector<std::string>{"OpenGoalsDialog 4 2", "OpenEndLevelDialog"}));
        m_View.reset();
    }
}

// With an empty list no goal remains to be met, so the level is won without any progress.
TEST_F(LevelViewGoals, ALevelWithoutGoalsIsWonAtItsSetUp)
{
    Build(Level(R"(Name="4" StartMoney="100")"));
    m_View->Start();
    EXPECT_TRUE(m_View->IsWon());
}

// The overdraft is logged as a failed assertion but not refused: 100 - 150 leaves -50. The coins
// are there although Start was not called, so building the view is enough to provide them.
TEST_F(LevelViewGoals, SpendingMoreThanTheLevelHasIsReportedAndApplied)
{
    Build(WithGoals(R"(<g Type="31" Val="1"/>)"));
    m_View->AddCoins(-150);
    EXPECT_EQ(m_Log.CountAssertions("m_Coins + _coins >= 0"), 1u);
    EXPECT_EQ(m_View->GetCoinsCount(), -50);
}

// A fit of the test: the offset and scale set here.
class CTestFit final : public ISceneFit
{
public:
    void Fit() override {}
    void Render(vx::graphics::CRenderer&) override {}
    std::array<int32_t, 2> GetOffset() const override { return s_Offset; }
    vx::core::CVector2 GetScale() const override { return s_Scale; }

    // Static because the view obtains its fit from the installed factory and the test holds no
    // pointer to it. Changing these values reaches a view that is already built.
    static inline std::array<int32_t, 2> s_Offset{};
    static inline vx::core::CVector2 s_Scale{1.0f, 1.0f};
};

class LevelViewMouse : public CLevelViewFixture
{
protected:
    // Installed in the constructor, ahead of any Build, so that the view gets this fit when it is
    // made.
    LevelViewMouse()
    {
        ISceneFit::Install([](qe::CScene&) -> std::unique_ptr<ISceneFit>
                           { return std::make_unique<CTestFit>(); });
    }
    // The factory is shared by the whole program, so it is removed before other tests build their
    // views.
    ~LevelViewMouse() override { ISceneFit::Install(nullptr); }
};

// The screen point loses its fraction first, then the offset is subtracted and the result divided
// by the scale and cut again. In the second row 150.9 becomes 150, and (150 + 100) / 0.5 gives
// 500; keeping the fraction would give 501. The way back cuts too, so a round trip can lose a
// pixel: 100 / 0.75 gives 133, and 133 * 0.75 gives 99. Zero, negative, infinite and NaN scales
// are replaced by 1 on their own axis only.
TEST_F(LevelViewMouse, PointsConvertThroughTheFitsOffsetAndScaleAndAnUnusableScaleCountsAsOne)
{
    Build(Level(R"(Name="4")"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        std::array<int32_t, 2> m_Offset;
        vx::core::CVector2 m_Scale;
        vx::core::CVector2 m_Screen;
        vx::core::CVector2 m_Scene;
        vx::core::CVector2 m_Back; // the scene point on the screen again
    } cases[] = {
        {{0, 0}, {1.0f, 1.0f}, {10.7f, 20.2f}, {10, 20}, {10, 20}},
        {{-100, 0}, {0.5f, 0.5f}, {150.9f, 75}, {500, 150}, {150, 75}},
        {{-683, 0}, {0.75f, 0.75f}, {0, 100}, {910, 133}, {-0.0f, 99}},
        {{20, 10}, {0.0f, 2.0f}, {120, 50}, {100, 20}, {120, 50}},
        {{0, 0}, {nan, -1.0f}, {30, 40}, {30, 40}, {30, 40}},
        {{0, 0}, {inf, 1.0f}, {30, 40}, {30, 40}, {30, 40}},
    };
    for (const auto& c : cases)
    {
        CTestFit::s_Offset = c.m_Offset;
        CTestFit::s_Scale = c.m_Scale;
        const vx::core::CVector2 scene = m_View->ScreenToScene(c.m_Screen.X, c.m_Screen.Y);
        EXPECT_EQ(scene.X, c.m_Scene.X) << c.m_Screen.X;
        EXPECT_EQ(scene.Y, c.m_Scene.Y) << c.m_Screen.Y;
        const vx::core::CVector2 screen = m_View->SceneToScreen(scene.X, scene.Y);
        EXPECT_EQ(screen.X, c.m_Back.X) << c.m_Screen.X;
        EXPECT_EQ(screen.Y, c.m_Back.Y) << c.m_Screen.Y;
    }
    // Three rows have an unusable scale, but the message is logged once for the view.
    EXPECT_EQ(m_Log.CountContaining("is not usable, 1 is used"), 1u);
}

} // namespace
} // namespace game::test
