/*
 * Steps PID controllers by hand on a game clock and checks their output, then does the same for a
 * two-dimensional value that such controllers move. The clock is advanced before Update or Step is
 * called, because the integral and derivative parts depend on the milliseconds passed since the
 * last one.
 */
#include "vx/misc/Pid.h"

#include "vx/core/TimeSystem.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace
{

using vx::misc::CPid;
using vx::misc::CPidParams;
using vx::misc::CPidVector2;

// PIDs on the game clock of a time system over a manual clock; Step moves the clock and runs a frame.
class PidTest : public testing::Test
{
protected:
    PidTest() { Step(20); } // the game clock starts 20 ms behind

    void Step(int64_t ms)
    {
        // The clock has to move first: the frame run next can only count time that has already
        // passed.
        m_Clock.Advance(ms);
        m_Time.Advance();
    }

    std::shared_ptr<CPid<float>> MakePid(const CPidParams& params, float setpoint, float initial)
    {
        return std::make_shared<CPid<float>>(params, setpoint, initial, m_Time.GetGameClock());
    }

    vx::test::CManualClock m_Clock{1000};
    // Built from m_Clock, so it must be declared after it.
    vx::core::CTimeSystem m_Time{m_Clock};
};

TEST_F(PidTest, ZeroGainsKeepTheOutputAtTheInitialValue)
{
    auto pid = MakePid({}, 10.0f, 3.0f);
    Step(50);
    pid->Update(0.0f);
    EXPECT_FLOAT_EQ(pid->GetOutput(), 3.0f);
    EXPECT_FALSE(pid->IsDone());
}

TEST_F(PidTest, ASecondUpdateInTheSameMillisecondChangesNothing)
{
    auto pid = MakePid({1.0f, 0.5f, 2.0f}, 10.0f, 0.0f);
    Step(40);
    pid->Update(0.0f);
    const float first = pid->GetOutput();
    // No time has passed since the first update. The different input shows that the call is
    // ignored; a derivative would have to divide by 0 ms.
    pid->Update(7.0f);
    EXPECT_FLOAT_EQ(pid->GetOutput(), first);
}

TEST_F(PidTest, AStepIsCappedAtTheMaximumStep)
{
    CPidParams params;
    params.m_Ki = 1.0f;
    params.m_MaxStep = 100;
    auto pid = MakePid(params, 1.0f, 0.0f);
    // Without the cap these 1000 ms would bring the output to 1000.
    Step(1000);
    pid->Update(0.0f);
    EXPECT_FLOAT_EQ(pid->GetOutput(), 100.0f); // ki * 100 ms * error 1
}

TEST_F(PidTest, LimitsAreOrderedBeforeClamping)
{
    struct Case
    {
        float kp;
        float expected;
    };
    for (const Case c : {Case{100.0f, 5.0f}, Case{-100.0f, 0.0f}, Case{0.2f, 2.0f}})
    {
        SCOPED_TRACE(c.kp);
        CPidParams params;
        params.m_Kp = c.kp;
        // The limits are given the wrong way round and must act as 0 to 5. The error is 10, so a
        // gain of 100 gives 1000, held to 5; -100 is held to 0; 0.2 gives 2 and passes.
        params.m_Min = 5.0f;
        params.m_Max = 0.0f;
        auto pid = MakePid(params, 10.0f, 0.0f);
        Step(20);
        pid->Update(0.0f);
        EXPECT_FLOAT_EQ(pid->GetOutput(), c.expected);
    }
}

TEST_F(PidTest, TheDerivativeKicksOnTheFirstStepAndArrivalIsJudgedOnTheError)
{
    CPidParams params;
    params.m_Kd = 10.0f;
    params.m_Error = 0.5f;
    auto pid = MakePid(params, 4.0f, 0.0f);
    Step(10);
    pid->Update(0.0f);
    EXPECT_FLOAT_EQ(pid->GetOutput(), 4.0f); // (4 - 0) * 10 / 10 ms
    EXPECT_FALSE(pid->IsDone());
    Step(10);
    // The error is now 4 - 3.75 = 0.25, within the tolerance of 0.5. A new target ends the done
    // state at once, with no further update.
    pid->Update(3.75f);
    EXPECT_TRUE(pid->IsDone());
    pid->SetTarget(8.0f);
    EXPECT_FALSE(pid->IsDone());
}

TEST_F(PidTest, APausedGameClockStopsThePid)
{
    CPidParams params;
    params.m_Ki = 1.0f;
    auto pid = MakePid(params, 1.0f, 0.0f);
    m_Time.SetPaused(true);
    Step(500);
    pid->Update(0.0f);
    EXPECT_FLOAT_EQ(pid->GetOutput(), 0.0f);
    m_Time.SetPaused(false);
    m_Time.CreateGroup("level")->Pause(); // a named group's pause does not reach the game clock
    // Only these 30 ms count; the 500 that went by during the pause are not made up for.
    Step(30);
    pid->Update(0.0f);
    EXPECT_FLOAT_EQ(pid->GetOutput(), 30.0f);
}

TEST_F(PidTest, AVectorTakesTheOutputWhileMovingAndTheSetpointOnArrival)
{
    CPidParams params;
    params.m_Kp = 0.5f;
    params.m_Error = 1.0f;
    CPidVector2 value(0.0f, 7.0f);
    value.m_XPid = MakePid(params, 10.0f, 0.0f);
    EXPECT_FALSE(value.IsIdle());
    // Only x has a PID, so the target's y is simply the current 7.
    EXPECT_EQ(value.GetTarget(), (vx::misc::SPidPoint{10.0f, 7.0f}));
    Step(16);
    value.Step();
    EXPECT_FLOAT_EQ(value.m_Value.m_X, 5.0f); // 0.5 * 10 + the initial integral 0
    EXPECT_FLOAT_EQ(value.m_Value.m_Y, 7.0f);
    // The error against 5 is 0.5, within the tolerance of 1, so the next step counts as arrival.
    // The value takes 5.5 itself rather than the PID's output, which would be 0.25.
    value.m_XPid->SetTarget(5.5f);
    Step(16);
    value.Step();
    EXPECT_FLOAT_EQ(value.m_Value.m_X, 5.5f);
    EXPECT_TRUE(value.IsIdle());
}

TEST_F(PidTest, AVectorOnALineFollowsItsDirection)
{
    CPidParams params;
    params.m_Kp = 1.0f;
    CPidVector2 value(0.0f, 0.0f);
    value.m_LineMode = true;
    value.m_LineStart = {2.0f, 4.0f};
    value.m_LineDirection = {0.6f, 0.8f};
    EXPECT_EQ(value.GetTarget(), value.m_Value); // no line PID: where it stands
    value.m_LinePid = MakePid(params, 10.0f, 0.0f);
    // Start plus direction times setpoint: 2 + 0.6 * 10 = 8 and 4 + 0.8 * 10 = 12. The direction
    // has length 1, so the setpoint is a true distance along the line.
    EXPECT_EQ(value.GetTarget(), (vx::misc::SPidPoint{8.0f, 12.0f}));
    Step(16);
    value.Step();
    EXPECT_FLOAT_EQ(value.m_LineDistance, 10.0f);
    EXPECT_FLOAT_EQ(value.m_Value.m_X, 8.0f);
    EXPECT_FLOAT_EQ(value.m_Value.m_Y, 12.0f);
}

TEST_F(PidTest, ACopiedVectorMovesOnItsOwnPids)
{
    CPidParams params;
    params.m_Kp = 1.0f;
    CPidVector2 value(0.0f, 0.0f);
    value.m_YPid = MakePid(params, 10.0f, 0.0f);
    // Copying must duplicate the PID, not just the shared pointer; otherwise the new target of 20
    // would move the original as well.
    CPidVector2 copy(value);
    ASSERT_TRUE(copy.m_YPid);
    EXPECT_NE(copy.m_YPid, value.m_YPid);
    copy.m_YPid->SetTarget(20.0f);
    Step(16);
    value.Step();
    copy.Step();
    EXPECT_FLOAT_EQ(value.m_Value.m_Y, 10.0f);
    EXPECT_FLOAT_EQ(copy.m_Value.m_Y, 20.0f);
}

} // namespace
