/*
 * Drives the quest actions by setting clock totals by hand and updating a CActionList, then checks
 * the scene object, the widget or the action's own state. Actions on scene objects follow the
 * level clock, while delays and widget actions follow the actions group, so a test has to move the
 * clock its action uses. An action is finished only once the elapsed time exceeds its duration,
 * and its completion callback comes in a later update, which is why many tests step one unit past
 * the end and then update again. The last fixture adds a clip factory for the action that plays a
 * clip.
 */
#include "SceneFixture.h"

#include "support/FactoryTestSupport.h"
#include "support/HeapWatch.h"
#include "support/RecordingWidget.h"
#include "support/ScopedTimeSystem.h"

#include "qe/QuestNames.h"
#include "qe/actions/ActionList.h"
#include "qe/actions/AlphaAction.h"
#include "qe/actions/DelayAction.h"
#include "qe/actions/MoveAction.h"
#include "qe/actions/ParallelAction.h"
#include "qe/actions/PlayClipAction.h"
#include "qe/actions/RotateAction.h"
#include "qe/actions/ScaleAction.h"
#include "qe/actions/SequenceAction.h"
#include "qe/objects/ClipObject.h"
#include "vx/anim/ClipsFactory.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace qe;
using namespace qe::actions;

// A scene of one image "box" (40 × 40 at (100, 100)) in a level whose clock the test sets; widget actions and
// delays run in the actions group of a time system of the test's own.
class Action : public qe::test::CSceneFixture
{
protected:
    Action() : m_Box(&Object(MakeScene("<image id=\"box\" image_id=\"none\"/>"), "box"))
    {
        m_Box->SetPosition(100.0f, 100.0f);
        m_Box->SetSize(40.0f, 40.0f);
    }

    vx::core::CTimeGroup& Clock() { return m_Level->GetClock(); }
    vx::core::CTimeGroup& Actions() { return ActionsGroup(m_Widgets.Time()); }

    // Sets the group's total and runs one runner update.
    void At(vx::core::CTimeGroup& group, int32_t total)
    {
        group.SetTotal(total);
        m_Runner.Update();
    }

    // Completion callback that counts; data must point to an int that outlives the run.
    static void Count(void* data, const ActionPtr& /*action*/) { ++*static_cast<int*>(data); }

    // Members are destroyed in reverse order, so the runner lets go of its actions while this time
    // system and the level of the base fixture still exist.
    vx::test::CScopedTimeSystem m_Widgets;
    CSceneObject* m_Box;
    CActionList m_Runner;
    std::vector<std::string> m_WidgetLog;
};

TEST_F(Action, AlphaFadesFromItsStartValueAndEndsAtItsTarget)
{
    Clock().SetTotal(1000);
    m_Runner.Run(new CAlphaAction(1.0f, 0.0f, *m_Box, 1000, 0), nullptr, nullptr, true);
    EXPECT_FLOAT_EQ(m_Box->m_Alpha, 1.0f);
    At(Clock(), 1500);
    EXPECT_FLOAT_EQ(m_Box->m_Alpha, 0.5f);
    // The fade covers 1000 to 2000, and one unit more takes the elapsed time past the duration,
    // where the target is set.
    At(Clock(), 2001);
    EXPECT_FLOAT_EQ(m_Box->m_Alpha, 0.0f);
}

TEST_F(Action, APeriodicAlphaRunsAwayFromItsTargetInEvenPeriodsAndDipsBelowItsStart)
{
    // Both last 1000 with a period of 200. ValueAt is asked directly, so neither a runner nor a
    // clock is involved.
    const CAlphaAction rising(0.0f, 1.0f, *m_Box, 1000, 200);
    const CAlphaAction falling(1.0f, 0.0f, *m_Box, 1000, 200);
    struct Case
    {
        const CAlphaAction& action;
        int32_t elapsed;
        float value;
    };
    // Halfway through period 0, at 100, the rising fade has moved 0.5 away from its target to -0.5
    // and the falling one to 1.5. At 300, halfway through period 1, both are at 0.5, and 400 opens
    // period 2 back at the start value.
    for (const Case& c : {Case{rising, 0, 0.0f}, Case{rising, 100, -0.5f}, Case{rising, 300, 0.5f},
                          Case{rising, 400, 0.0f}, Case{falling, 100, 1.5f}, Case{falling, 300, 0.5f}})
        EXPECT_FLOAT_EQ(c.action.ValueAt(c.elapsed), c.value) << c.elapsed;
}

TEST_F(Action, AZeroDurationGivesEachKindsFinalStateWithoutDividing)
{
    vx::misc::CPtr<vx::test::CRecordingWidget> widget(new vx::test::CRecordingWidget(m_WidgetLog));
    m_Box->SetAngle(0.5f);
    // A rotation ends at twice its start angle minus the target: 1.0 - 1.5708, about -0.5708
    // radians. The check below uses ==, so the conversion from degrees is spelled out with these
    // float constants to give the same rounding.
    const float angle = 2.0f * 0.5f - 90.0f * 3.1415927f * 0.0055555557f;
    // make is a function so that each action is built only after the loop has reset the box and
    // both clocks; final tells whether the end state has been reached.
    struct Case
    {
        const char* name;
        std::function<ActionPtr()> make;
        std::function<bool()> final;
    };
    // The expected values follow from the arguments: half of 255 is 127.5, cut to 127; a scale of
    // 0.5 turns 40 into 20; and the scale from 2.0 to 0.25 ends at 10.
    const Case cases[] = {
        {"alpha", [&] { return ActionPtr(new CAlphaAction(1.0f, 0.25f, *m_Box, 0, 0)); },
         [&] { return m_Box->m_Alpha == 0.25f; }},
        {"periodic alpha", [&] { return ActionPtr(new CAlphaAction(1.0f, 0.25f, *m_Box, 0, 100)); },
         [&] { return m_Box->m_Alpha == 0.25f; }},
        {"widget alpha", [&] { return ActionPtr(new CAlphaAction(1.0f, 0.5f, *widget, 0)); },
         [&] { return widget->m_Color.a == 127; }},
        {"rotate", [&] { return ActionPtr(new CRotateAction(*m_Box, 90, 0)); },
         [&] { return m_Box->GetAngle() == angle; }},
        {"scale", [&] { return ActionPtr(new CScaleAction(*m_Box, 0.5f, 0)); },
         [&] {
             return m_Box->GetSize() == vx::core::CVector2{20.0f, 20.0f};
         }},
        {"scale between", [&] { return ActionPtr(new CScaleAction(*m_Box, 2.0f, 0.25f, 0)); },
         [&] {
             return m_Box->GetSize() == vx::core::CVector2{10.0f, 10.0f};
         }},
        {"move",
         [&] {
             return ActionPtr(new CMoveAction(*m_Box, {300.0f, 200.0f}, 0u, 0.001f));
         },
         [&] {
             return m_Box->GetPosition() == vx::core::CVector2{300.0f, 200.0f};
         }},
    };
    for (const Case& c : cases)
    {
        m_Box->SetAngle(0.5f);
        m_Box->SetSize(40.0f, 40.0f);
        m_Box->SetPosition(100.0f, 100.0f);
        Clock().SetTotal(1000);
        Actions().SetTotal(1000);
        // This reference keeps the action alive for IsFinished, whatever the runner does with its
        // own.
        const ActionPtr action = c.make();
        m_Runner.Run(action, nullptr, nullptr, true);
        At(Clock(), 1000); // elapsed 0: the state at the start, never a NaN
        EXPECT_FALSE(std::isnan(m_Box->m_Alpha) || std::isnan(m_Box->GetAngle()) ||
                     std::isnan(m_Box->GetSize().X))
            << c.name;
        // Both clocks move on before the single update, because the widget fade runs in the
        // actions group and the other cases on the level clock.
        Clock().SetTotal(1001);
        At(Actions(), 1001);
        EXPECT_TRUE(action->IsFinished()) << c.name;
        EXPECT_TRUE(c.final()) << c.name;
    }
}

TEST_F(Action, AMoveWithAccelerationReachesItsEndExactlyAtItsDuration)
{
    Clock().SetTotal(1000);
    const vx::misc::CPtr<CMoveAction> move(
        new CMoveAction(*m_Box, {0.0f, 0.0f}, {100.0f, 0.0f}, 1000u, 0.001f));
    // The horizontal speed is 100 / 1000. The vertical one must cancel the acceleration over the
    // whole duration: -0.001 * 1000 / 2 = -0.5.
    EXPECT_FLOAT_EQ(move->GetVelocity().X, 0.1f);
    EXPECT_FLOAT_EQ(move->GetVelocity().Y, -0.5f);
    m_Runner.Run(move, nullptr, nullptr, true);
    At(Clock(), 1500);
    EXPECT_FLOAT_EQ(m_Box->GetPosition().X, 50.0f);
    // After 500 the height is -0.5 * 500 + 0.001 * 500 * 500 / 2 = -250 + 125 = -125.
    EXPECT_FLOAT_EQ(m_Box->GetPosition().Y, -125.0f);
    At(Clock(), 2001);
    // The comparison is exact, so the end point has to be set as given and not come out of the
    // formula with rounding.
    EXPECT_EQ(m_Box->GetPosition(), (vx::core::CVector2{100.0f, 0.0f}));
}

TEST_F(Action, AMoveAtSpeedZeroNeverEnds)
{
    Clock().SetTotal(1000);
    const vx::misc::CPtr<CMoveAction> move(new CMoveAction(*m_Box, {500.0f, 100.0f}, 0.0f));
    // The largest 32-bit signed value stands for a move without an end; the clock below reaches an
    // elapsed time of 1999999000, still short of it.
    EXPECT_EQ(move->GetDuration(), 2147483647u);
    m_Runner.Run(move, nullptr, nullptr, true);
    At(Clock(), 2000000000);
    EXPECT_FALSE(move->IsFinished());
}

TEST_F(Action, ANegativeOrTooSlowMoveSpeedStaysLikeSpeedZero)
{
    // The distance is about 496, so at 1e-9 the duration would be far beyond the 32-bit range. NaN
    // makes every ordered comparison false, so it covers a check written the other way round.
    for (const float speed : {-1.0f, 1e-9f, std::nanf("")})
    {
        SCOPED_TRACE(speed);
        Clock().SetTotal(1000);
        m_Box->SetPosition(10.0f, 20.0f);
        const vx::misc::CPtr<CMoveAction> move(new CMoveAction(*m_Box, {500.0f, 100.0f}, speed));
        EXPECT_EQ(move->GetDuration(), 2147483647u);
        EXPECT_EQ(move->GetVelocity(), (vx::core::CVector2{}));
        m_Runner.Run(move, nullptr, nullptr, true);
        At(Clock(), 2000000000);
        EXPECT_FALSE(move->IsFinished());
        EXPECT_EQ(m_Box->GetPosition(), (vx::core::CVector2{10.0f, 20.0f}));
        // The move never finishes, so without this it would still act on the same box in the next
        // round.
        m_Runner.CancelAll();
    }
}

TEST_F(Action, ARotationRunsAwayFromItsTargetAngle)
{
    Clock().SetTotal(1000);
    m_Box->SetAngle(0.0f);
    m_Runner.Run(new CRotateAction(*m_Box, 90, 1000), nullptr, nullptr, true);
    At(Clock(), 1500);
    // Half of 90 degrees is 0.7854 radians, with the sign reversed because the angle moves away
    // from the target.
    EXPECT_NEAR(m_Box->GetAngle(), -0.7853982f, 1e-5f);
    At(Clock(), 2001);
    EXPECT_NEAR(m_Box->GetAngle(), -1.5707964f, 1e-6f);
}

TEST_F(Action, ASequenceOnlyFinishesTheChildrenThatLieWhollyInThePast)
{
    Actions().SetTotal(250);
    const ActionPtr first(new CDelayAction(100));
    const ActionPtr second(new CDelayAction(200));
    int done = 0;
    // The null child is passed over: the duration is 100 + 200.
    const ActionPtr sequence(new CSequenceAction(first, nullptr, second));
    EXPECT_EQ(sequence->GetDuration(), 300u);
    // The last argument is false because the test starts the sequence itself, at a time that lies
    // in the past.
    m_Runner.Run(sequence, &Count, &done, false);
    // With a start at 10 and the clock at 250, the first delay covers 10 to 110 and is finished at
    // once. The second covers 110 to 310 and still has to run.
    sequence->Start(10);
    EXPECT_TRUE(first->IsFinished());
    At(Actions(), 300);
    // The second child starts where the first one ended, not at the time of the update that
    // noticed it, so late updates do not stretch the sequence.
    EXPECT_EQ(second->GetStartTime(), 110);
    At(Actions(), 310);
    // At 310 the elapsed time equals the duration of 200, which is not yet past it.
    EXPECT_FALSE(second->IsFinished());
    // The child finishes first, and the sequence and then its callback follow in later updates, so
    // several steps are allowed.
    for (int32_t t : {311, 312, 313})
        At(Actions(), t);
    EXPECT_TRUE(sequence->IsFinished());
    EXPECT_EQ(done, 1);
}

TEST_F(Action, AParallelLastsAsLongAsItsLongestChild)
{
    Actions().SetTotal(0);
    const ActionPtr shorter(new CDelayAction(100));
    const ActionPtr longer(new CDelayAction(300));
    const ActionPtr parallel(new CParallelAction(shorter, longer));
    EXPECT_EQ(parallel->GetDuration(), 300u);
    m_Runner.Run(parallel, nullptr, nullptr, true);
    for (int32_t t = 0; t <= 300; t += 50)
        At(Actions(), t);
    EXPECT_TRUE(shorter->IsFinished());
    // At 300 the longer delay has only just reached its duration, so the parallel action has to be
    // unfinished too.
    EXPECT_FALSE(parallel->IsFinished());
    for (int32_t t : {301, 302, 303})
        At(Actions(), t);
    EXPECT_TRUE(parallel->IsFinished());
}

TEST_F(Action, AnEmptyCompositeFinishesAtItsFirstUpdateInTheActionsGroup)
{
    const ActionPtr none[2] = {nullptr, nullptr};
    // With no child to take a time group from, both kinds must fall back to the actions group.
    for (const ActionPtr& composite :
         {ActionPtr(new CParallelAction(none, 2)), ActionPtr(new CSequenceAction(none))})
    {
        EXPECT_EQ(&composite->GetGroup(), &Actions());
        int done = 0;
        m_Runner.Run(composite, &Count, &done, true);
        m_Runner.Update();
        EXPECT_TRUE(composite->IsFinished());
        // The first update finishes the composite, and the second one delivers the callback.
        m_Runner.Update();
        EXPECT_EQ(done, 1);
        composite->Cancel(); // nothing left to cancel
    }
}

TEST_F(Action, CancellingASequenceCancelsOnlyItsRunningChild)
{
    Actions().SetTotal(100);
    const ActionPtr first(new CDelayAction(100));
    const ActionPtr second(new CDelayAction(100));
    const ActionPtr sequence(new CSequenceAction(first, second));
    m_Runner.Run(sequence, nullptr, nullptr, true);
    sequence->Cancel();
    EXPECT_TRUE(first->IsCancelled());
    // The second delay has not been started, so the cancel must leave it untouched.
    EXPECT_FALSE(second->IsCancelled());
}

TEST_F(Action, TheRunnerCallsBackOnlyWithFunctionAndDataAndDropsCancelledActionsSilently)
{
    Actions().SetTotal(100);
    int done = 0;
    const ActionPtr withoutData(new CDelayAction(0));
    const ActionPtr cancelled(new CDelayAction(0));
    const ActionPtr completed(new CDelayAction(0));
    // Count would write through the null pointer, so the runner has to skip the callback when
    // there is no data.
    m_Runner.Run(withoutData, &Count, nullptr, true);
    m_Runner.Run(cancelled, &Count, &done, true);
    m_Runner.Run(completed, &Count, &done, true);
    At(Actions(), 101);
    // All three delays finished in the update before this, but their callbacks are still due.
    // Marking one now shows that a cancelled action is dropped without its callback.
    cancelled->MarkCancelled();
    m_Runner.Update();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(m_Runner.IsEmpty());
    // Only the pointer held here is left, so the runner has released its reference.
    EXPECT_EQ(withoutData->GetRefCount(), 1u);
}

TEST_F(Action, ACallbackRunsANewActionInItsOwnListForTheNextUpdateAndMayCancelAll)
{
    struct SOwner
    {
        CActionList* runner;
        ActionPtr next;
        int calls = 0;
    };
    SOwner owner{&m_Runner, new CDelayAction(0)};
    const auto chain = [](void* data, const ActionPtr&)
    {
        auto& o = *static_cast<SOwner*>(data);
        ++o.calls;
        // The exchange empties next while handing it over, so the new action is run at most once
        // and the runner takes over the reference.
        if (o.next)
            o.runner->Run(
                std::exchange(o.next, nullptr),
                +[](void* d, const ActionPtr&) { static_cast<SOwner*>(d)->runner->CancelAll(); }, &o, true);
    };
    Actions().SetTotal(100);
    const ActionPtr later(new CDelayAction(1000));
    m_Runner.Run(new CDelayAction(0), chain, &owner, true);
    m_Runner.Run(later, nullptr, nullptr, true);
    At(Actions(), 101);
    // The first delay finished at 101 and its callback runs here, adding an action while the
    // runner is in the middle of an update. The list then holds the new delay and later, which
    // makes two.
    At(Actions(), 102);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(m_Runner.GetCount(), 2u);
    At(Actions(), 103); // the new delay finishes
    At(Actions(), 104); // its callback cancels everything
    EXPECT_TRUE(later->IsCancelled());
    // Cancelled actions stay in the list until an update removes them.
    m_Runner.Update();
    EXPECT_TRUE(m_Runner.IsEmpty());
}

TEST_F(Action, AThousandRunningActionsAllocateNothingPerFrame)
{
    if (!vx::test::CHeapWatch::IsAvailable())
        GTEST_SKIP() << "no allocation hooks in this build";
    Clock().SetTotal(0);
    for (int i = 0; i < 1000; ++i)
    {
        // All three kinds are created in each round, but only one is handed to the runner; the
        // others are freed with the array. The delay gets the level clock explicitly, so a single
        // clock drives everything.
        const ActionPtr kinds[] = {
            new CAlphaAction(0.0f, 1.0f, *m_Box, 100000, 300),
            new CMoveAction(*m_Box, {0.0f, 0.0f}, 100000u, 0.0f),
            new CSequenceAction(new CDelayAction(100000, &Clock()), new CScaleAction(*m_Box, 2.0f, 1000))};
        m_Runner.Run(kinds[i % 3], nullptr, nullptr, true);
    }
    At(Clock(), 1);
    // The watch begins after the first update, so building and starting the actions is not
    // counted. No action ends within the 99 steps that follow, as each lasts at least 100000.
    const vx::test::CHeapWatch watch;
    for (int32_t t = 16; t < 1600; t += 16)
        At(Clock(), t);
    EXPECT_EQ(watch.PeakBytes(), 0u);
}

TEST_F(Action, AWidgetDelayRunsBeforeAnyLevelData)
{
    vx::test::CScopedTimeSystem fresh;
    ASSERT_EQ(fresh.Time().FindGroup(ActionsTimeGroup), nullptr);
    // Creating the delay is what brings the actions group into being, since the lookup before it
    // found none.
    const ActionPtr delay(new CDelayAction(50));
    EXPECT_EQ(&delay->GetGroup(), fresh.Time().FindGroup(ActionsTimeGroup));
    vx::misc::CPtr<vx::test::CRecordingWidget> widget(new vx::test::CRecordingWidget(m_WidgetLog));
    const ActionPtr move(new CMoveAction(*widget, {10.0f, 20.0f}, 50u));
    CActionList runner;
    runner.Run(delay, nullptr, nullptr, true);
    runner.Run(move, nullptr, nullptr, true);
    // One step goes past both durations of 50, so a single update is enough.
    fresh.Advance(100);
    runner.Update();
    EXPECT_TRUE(delay->IsFinished());
    EXPECT_EQ(widget->GetPosition(), (vx::core::CVector2{10.0f, 20.0f}));
}

// A scene with the clip "hen" of the 800 ms clip "once".
class PlayClipAction : public qe::test::CSceneFixture
{
protected:
    PlayClipAction()
    {
        // The factory has to be in place and filled before the scene is made, because the clip
        // object refers to "once" by name and loads it below.
        g_ClipsFactory = &m_Clips;
        EXPECT_EQ(
            m_Clips.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeClip, "once", "clip.xml").View(),
                                  vx::test::ArrayData(vx::test::XmlText(
                                      "<Clip x=\"0\" y=\"0\" w=\"100\" h=\"50\"><image id=\"a\" vis=\"true\">"
                                      "<kp t=\"0\" p=\"50 25\" py=\"-10 -10 10 -10 10 10 -10 10\" c=\"-1\"/>"
                                      "<kp t=\"800\" p=\"60 25\" py=\"-10 -10 10 -10 10 10 -10 10\" "
                                      "c=\"-1\"/></image></Clip>"))),
            vx::res::ResOk);
        m_Scene = &MakeScene("<clip id=\"hen\" guid=\"H\" clip_id=\"once\" animation_flags=\"0\"/>");
        m_Hen = &Object<CClipObject>(*m_Scene, "hen");
        m_Hen->LoadAssets();
    }

    ~PlayClipAction() override
    {
        // The level and the data belong to the base fixture and would otherwise be destroyed after
        // m_Clips, so they are released here while the factory and its global pointer are still
        // valid.
        m_Level.reset();
        m_Data.reset();
        g_ClipsFactory = nullptr;
    }

    vx::anim::CClipsFactory m_Clips;
    CScene* m_Scene = nullptr;
    CClipObject* m_Hen = nullptr;
};

TEST_F(PlayClipAction, TakesTheClipsLengthPlaysItAndRemovesTheClipObjectWhenItGoes)
{
    // A length of -1 takes the duration from the clip, whose last key is at 800.
    ActionPtr play(new CPlayClipAction(*m_Hen, -1));
    EXPECT_EQ(play->GetDuration(), 800u);
    play->Start(0);
    EXPECT_TRUE(m_Hen->IsAnimated());
    play->Cancel();
    EXPECT_FALSE(m_Hen->IsAnimated());
    // No runner is involved, so this drops the last reference; the scene is then updated before
    // the object is looked up.
    play = nullptr;
    m_Scene->Update();
    EXPECT_EQ(m_Scene->FindObject(vx::IdString("hen")), nullptr);
}

TEST_F(PlayClipAction, OutlivesItsLevelInARunnerThatCancelsItAfterwards)
{
    // The runner is held by pointer so that the test can destroy it after the level, the reverse
    // of the usual order.
    auto runner = std::make_unique<CActionList>();
    runner->Run(new CPlayClipAction(*m_Hen, 100), nullptr, nullptr, true);
    runner->Update();
    m_Level.reset();
    runner.reset(); // cancels and releases the action after its scene
}

} // namespace
