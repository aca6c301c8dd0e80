/*
 * Runs sine moves, a circle, delayed moves and a dark layer on a level clock set by hand, and
 * checks where the target lands and when the callback comes. An action enters through the client's
 * RunAction or RunActionAfter, moves on when At() sets the clock and updates the view, and reports
 * through a static callback that counts in the client. The end of an action and its callback can
 * fall in different updates, so tests step a millisecond further before reading the count. Some
 * tests destroy the client, target or view early.
 */
#include "actions/ActionClient.h"
#include "actions/CircleAction.h"
#include "actions/DarkAction.h"
#include "actions/SinusMoveAction.h"

#include "Common/UI/DarkWidget.h"
#include "Game/LevelView.h"
#include "../Game/FakeLevelWindow.h"
#include "../Game/GameLevelSources.h"
#include "Game/levels/LevelInfo.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"

#include "qe/Scene.h"
#include "qe/actions/ActionList.h"
#include "qe/objects/SceneObject.h"
#include "vx/core/TimeSystem.h"
#include "vx/gui/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <optional>

namespace
{

using vx::core::CVector2;

// A scene object that is only a point.
class CPointObject final : public qe::CSceneObject
{
public:
    explicit CPointObject(qe::CScene& scene) : CSceneObject(scene) {}

    vx::res::Result CollectDependencies(std::vector<vx::IdString>&, const vx::IdString&) override { return 0; }
    void Update() override {}
    bool HitTest(const CVector2&) override { return false; }
    qe::ObjectType GetType() const override { return qe::ObjectType::Area; }
    std::unique_ptr<CSceneObject> Clone() const override { return std::make_unique<CPointObject>(*this); }
    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    CVector2 GetPosition() const override { return m_Position; }
    CVector2 GetSize() const override { return {}; }
    void SetSize(float, float) override {}
    float GetAngle() const override { return 0.0f; }
    void SetAngle(float) override {}
    bool LoadAssets() override { return true; }
    void UnloadAssets() override {}

private:
    void Draw(vx::graphics::CRenderer&) override {}

    CVector2 m_Position;
};

class CClient final : public game::CActionClient
{
public:
    static void Done(game::CActionClient* client) { ++static_cast<CClient*>(client)->m_Done; }
    int m_Done = 0;
};

// A running level view on a level clock the test sets, and a point object in a scene.
class GameActionTest : public testing::Test
{
protected:
    GameActionTest()
    {
        m_View->Activate();
        m_View->UpdateActions(); // the window's darkening starts
        // Tests begin at level time 1000: a move of 500 ms started at once ends at 1500, and 1501
        // is the first moment past it.
        m_Clock->SetTotal(1000);
    }

    // Sets the level clock and runs one frame of the view's actions.
    void At(int32_t total)
    {
        m_Clock->SetTotal(total);
        m_View->UpdateActions();
    }
    void ExpectAt(const CVector2& expected, const char* what)
    {
        EXPECT_NEAR(m_Object.GetPosition().X, expected.X, 1e-3f) << what;
        EXPECT_NEAR(m_Object.GetPosition().Y, expected.Y, 1e-3f) << what;
    }

    vx::test::CResourceManagerScope m_Resources; // widgets hold their packages through it
    vx::test::CScopedTimeSystem m_Time;
    game::test::CGameLevelSources m_Level{m_Time.Time()};
    game::test::CFakeLevelWindow m_Window;
    game::CLevelInfo m_Definition;
    std::optional<game::CLevelView> m_View{std::in_place, m_Window, m_Definition};
    // Comes from the view, so it is not to be used after m_View.reset(); At() would then also go
    // through an empty optional.
    vx::core::CTimeGroup* m_Clock = m_View->GetLevelClock();
    qe::CScene m_Scene;
    CPointObject m_Object{m_Scene};
    // Declared after the view and the object, so it is destroyed first, while both still exist for
    // the actions it is running.
    CClient m_Client;
};

TEST_F(GameActionTest, ASineMoveSwingsOnceAPeriodAndEndsExactlyOnItsEnd)
{
    m_Object.m_Flags = qe::CSceneObject::FlagHidden;
    // 500 units in 500 ms: the distance covered is the elapsed time; the swing is sideways (+y).
    m_Client.RunAction(new game::CSinusMoveAction(m_Object, {0, 0}, {500, 0}, 40, 500, 500), &CClient::Done);
    EXPECT_FALSE(m_Object.HasAnyFlag(qe::CSceneObject::FlagHidden));
    ExpectAt({0, 0}, "start");
    // The swing peaks at 125 ms, a quarter of the 500 ms period, and rises to it linearly: 60 /
    // 125 = 0.48 and 0.48 * 40 = 19.2, where a true sine would give about 27.4. At 375 ms it is at
    // the opposite peak.
    const struct
    {
        int32_t m_Elapsed;
        CVector2 m_Expected;
    } cases[] = {{60, {60, 19.2f}}, {125, {125, 40}}, {250, {250, 0}}, {375, {375, -40}}, {500, {500, 0}}};
    for (const auto& c : cases)
    {
        At(1000 + c.m_Elapsed);
        ExpectAt(c.m_Expected, std::to_string(c.m_Elapsed).c_str());
    }
    EXPECT_EQ(m_Client.m_Done, 0);
    At(1501);
    // Compared without tolerance, so the last update has to set the end point itself and leave no
    // rest of a computed swing.
    EXPECT_EQ(m_Object.GetPosition().X, 500.0f);
    EXPECT_EQ(m_Object.GetPosition().Y, 0.0f);
    At(1502);
    EXPECT_EQ(m_Client.m_Done, 1);
    EXPECT_EQ(m_Client.GetRunningCount(), 0u);
}

TEST_F(GameActionTest, ASineMoveWhoseObjectGoesEndsAsCompletedWithoutTouchingIt)
{
    auto object = std::make_unique<CPointObject>(m_Scene);
    m_Client.RunAction(new game::CSinusMoveAction(*object, {0, 0}, {500, 0}, 40, 500, 500), &CClient::Done);
    At(1100);
    object.reset();
    // 1200 and 1201 lie before the move's end at 1500, so it is the lost object and not the time
    // that completes it.
    At(1200);
    At(1201);
    EXPECT_EQ(m_Client.m_Done, 1);
    EXPECT_EQ(m_Client.GetRunningCount(), 0u);
}

TEST_F(GameActionTest, ASineMoveWithoutLengthOrPeriodDoesNotSwing)
{
    // With a period of 0 or below, or no distance to cover, the swing of 40 is dropped and y stays
    // 0; a NaN from a division would fail the comparison too.
    const struct
    {
        CVector2 m_End;
        int m_Period;
        CVector2 m_Half; // at 250 of 500 ms
    } cases[] = {{{100, 0}, 0, {50, 0}}, {{100, 0}, -5, {50, 0}}, {{0, 0}, 500, {0, 0}}};
    for (const auto& c : cases)
    {
        m_Object.SetPosition(0, 0);
        m_Clock->SetTotal(1000);
        m_Client.RunAction(new game::CSinusMoveAction(m_Object, {0, 0}, c.m_End, 40, c.m_Period, 500));
        At(1250);
        ExpectAt(c.m_Half, "half way");
        At(1501);
        ExpectAt(c.m_End, "end");
        // Lets this move finish before the next round sets the clock back to 1000; the count of 0
        // below relies on it.
        At(1502);
    }
    EXPECT_EQ(m_Client.GetRunningCount(), 0u);
}

TEST_F(GameActionTest, ACircleRunsFromItsStartAngleToItsEndAngle)
{
    vx::misc::CPtr<vx::gui::CWidget> widget = new vx::gui::CWidget;
    widget->SetFlags(vx::gui::CBaseWidget::FlagHidden);
    m_Client.RunAction(new game::CCircleAction(*widget, {0, 0}, 0.0f, std::numbers::pi_v<float>, 1000, 100));
    EXPECT_FALSE(widget->m_Flags & vx::gui::CBaseWidget::FlagHidden);
    EXPECT_NEAR(widget->GetPosition().X, 100.0f, 1e-3f);
    EXPECT_NEAR(widget->GetPosition().Y, 0.0f, 1e-3f);
    // Half of the 1000 ms is half of pi: a quarter turn from (100, 0) to (0, 100) on the radius of
    // 100.
    At(1500);
    EXPECT_NEAR(widget->GetPosition().X, 0.0f, 1e-3f);
    EXPECT_NEAR(widget->GetPosition().Y, 100.0f, 1e-3f);
    At(2001);
    EXPECT_NEAR(widget->GetPosition().X, -100.0f, 1e-3f);
    EXPECT_NEAR(widget->GetPosition().Y, 0.0f, 1e-3f);
}

TEST_F(GameActionTest, AnActionAfterADelayWaitsOnTheLevelClock)
{
    m_Object.SetPosition(0, 0);
    m_Client.RunActionAfter(new game::CSinusMoveAction(m_Object, {100, 0}), 300, &CClient::Done);
    At(1250);
    ExpectAt({0, 0}, "waiting");
    // The move starts where the wait ended: 250 ms in, 50 of its 100 units, a tenth of its swing period.
    // The wait ends, tells its sequence, and the move joins the sequence's runner: one update each.
    At(1550);
    At(1551);
    At(1552);
    // A tenth of the period is 0.4 of the way to the first peak, and 0.4 * 40 = 16.
    ExpectAt({50, 16}, "half way");
    // The wait ended at 1300, so the move ends at 1800; its completion again passes through the
    // sequence before the client hears of it.
    At(1801);
    At(1802);
    At(1803);
    EXPECT_EQ(m_Client.m_Done, 1);
}

TEST_F(GameActionTest, AClientGoneBeforeItsActionCancelsItAndHearsNothing)
{
    auto client = std::make_unique<CClient>();
    // Held here so that the action outlives the client and can still be asked whether it was
    // cancelled.
    const qe::actions::ActionPtr action =
        client->RunAction(new game::CSinusMoveAction(m_Object, {100, 0}), &CClient::Done);
    At(1100);
    client.reset();
    EXPECT_TRUE(action->IsCancelled());
    At(1200);
    At(1700); // the view drops it without a callback into the freed client
}

TEST_F(GameActionTest, AViewGoneBeforeTheClientLeavesTheClientSafe)
{
    auto client = std::make_unique<CClient>();
    client->RunAction(new game::CSinusMoveAction(m_Object, {100, 0}));
    // The view's runner lets go of the action; the client's reference is the last one.
    m_View.reset();
    EXPECT_EQ(client->GetRunningCount(), 1u);
    client.reset();
}

TEST_F(GameActionTest, WithoutALevelViewNothingRunsAndNoCallbackComes)
{
    m_View.reset();
    vx::test::CLogCapture log;
    vx::misc::CPtr<vx::gui::CWidget> widget = new vx::gui::CWidget;
    const qe::actions::ActionPtr circle =
        m_Client.RunAction(new game::CCircleAction(*widget, {0, 0}, 0.0f, 1.0f, 100, 10), &CClient::Done);
    m_Client.RunActionAfter(new game::CSinusMoveAction(m_Object, {10, 0}), 100, &CClient::Done);
    EXPECT_EQ(log.CountAssertions("level view"), 5u); // each action, the wait and each run
    EXPECT_EQ(m_Client.GetRunningCount(), 0u);
    EXPECT_EQ(m_Client.m_Done, 0);
    EXPECT_EQ(circle->GetStartTime(), 0);
}

TEST_F(GameActionTest, TheSameActionRunsOnceForAClient)
{
    vx::test::CLogCapture log;
    const qe::actions::ActionPtr move = new game::CSinusMoveAction(m_Object, {100, 0});
    m_Client.RunAction(move, &CClient::Done);
    m_Client.RunAction(move, &CClient::Done);
    // The text is the asserted condition itself, so rewording that condition breaks this count.
    EXPECT_EQ(log.CountAssertions("m_Actions.find(_action) == m_Actions.end()"), 1u);
    At(1501);
    At(1502);
    EXPECT_EQ(m_Client.m_Done, 1);
}

TEST_F(GameActionTest, ADarkLayerJoinsItsWidgetAndLeavesAtTheNextUpdate)
{
    vx::misc::CPtr<vx::gui::CWidget> parent = new vx::gui::CWidget;
    parent->SetSize(300, 200);
    // Read through the raw pointer only before the update at 1001, after which the action may be
    // gone.
    game::CDarkAction* dark = new game::CDarkAction(*parent);
    EXPECT_EQ(dark->GetDuration(), 2000u);
    EXPECT_EQ(dark->GetDarkWidget().GetSize().X, 300.0f);
    EXPECT_EQ(dark->GetDarkWidget().GetSize().Y, 200.0f);
    m_Client.RunAction(dark, &CClient::Done);
    ASSERT_EQ(parent->m_Children.size(), 1u);
    EXPECT_EQ(parent->m_Children[0].Get(), &dark->GetDarkWidget());
    // The clock still stands at the 1000 the action started at, so the layer detaches with the
    // first update and not after its 2000 ms.
    At(1000);
    EXPECT_TRUE(dark->GetDarkWidget().m_Flags & vx::gui::CBaseWidget::FlagDetached);
    At(1001);
    EXPECT_EQ(m_Client.m_Done, 1);
}

} // namespace
