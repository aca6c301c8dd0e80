/*
 * Drives a CTimeSystem from a clock that is set by hand and checks how one frame step spreads time
 * down a tree of groups and timers. A test sets the clock, calls Advance, then reads the last
 * deltas, totals and stamps that this step left behind. The root turns clock time into a frame
 * delta, a group scales it by its speed and passes it on, and a timer scales it once more. Pauses
 * are counts kept by the root, by groups and by timers. The expected numbers rest on a game clock
 * that starts 20 ms behind the clock it reads.
 */
#include "vx/core/TimeSystem.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
using namespace vx::core;

// Clock reading at construction. Until a resume shifts the game clock, game time is the reading
// minus 1000 minus 20, so 1036 gives 16.
constexpr int64_t StartMs = 1000;

class TimeSystemTest : public testing::Test
{
protected:
    // Moves the clock to `atMs` and runs one frame step.
    void StepAt(int64_t atMs)
    {
        m_Clock.Set(atMs);
        m_Time.Advance();
    }

    // The clock must stand before the time system: members are built in declaration order, and
    // m_Time is handed m_Clock while it is being built.
    vx::test::CManualClock m_Clock{StartMs};
    CTimeSystem m_Time{m_Clock};
};

int32_t Sum(const std::vector<int32_t>& deltas)
{
    return std::accumulate(deltas.begin(), deltas.end(), 0);
}

TEST(TimeSystem, DeltasPassDownTheTreeScaledBySpeed)
{
    struct Case
    {
        // The four delta lists hold one value per step, since the loop below indexes them with the
        // step number.
        std::vector<int64_t> steps;
        std::vector<int32_t> root;
        std::vector<int32_t> halfGroup; // speed 0.5
        std::vector<int32_t> halfTimer; // speed 0.5 in the half-speed group
        std::vector<int32_t> reversed;  // speed -1 in the root
    };
    // At 1035 the root gets 15; half of it is 7.5, cut to 7, and the timer below that group gets
    // 3. In the third case 1010 lies 10 ms before game time 0, so that step gives 0 and the next
    // one the full 16.
    const Case cases[] = {
        {{1036}, {16}, {8}, {4}, {-16}},                   // the game clock starts 20 ms behind
        {{1035}, {15}, {7}, {3}, {-15}},                   // scaling truncates toward zero
        {{1010, 1036}, {0, 16}, {0, 8}, {0, 4}, {0, -16}}, // a step within the first 20 ms runs nothing
        {{1036, 1051, 1051}, {16, 15, 0}, {8, 7, 0}, {4, 3, 0}, {-16, -15, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.steps));
        vx::test::CManualClock clock(StartMs);
        CTimeSystem time(clock);
        CTimeGroup* half = time.CreateGroup("half");
        half->SetSpeed(0.5f);
        CTimer* halfTimer = time.CreateTimer(half);
        halfTimer->SetSpeed(0.5f);
        // A null group puts the timer directly under the root, so it sees the unscaled frame
        // delta, here with its sign turned.
        CTimer* reversed = time.CreateTimer(nullptr);
        reversed->SetSpeed(-1.0f);

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            clock.Set(c.steps[i]);
            time.Advance();
            EXPECT_EQ(time.GetLastFrameDelta(), c.root[i]) << "step " << i;
            EXPECT_EQ(half->GetLastDelta(), c.halfGroup[i]) << "step " << i;
            EXPECT_EQ(halfTimer->GetLastDelta(), c.halfTimer[i]) << "step " << i;
            EXPECT_EQ(reversed->GetLastDelta(), c.reversed[i]) << "step " << i;
        }
        // Totals add up the truncated deltas: in the last case the half-speed group has 8 + 7 + 0
        // = 15, and the reversed timer runs below zero to -31.
        EXPECT_EQ(time.GetRootGroup().GetTotal(), Sum(c.root));
        EXPECT_EQ(half->GetTotal(), Sum(c.halfGroup));
        EXPECT_EQ(halfTimer->GetTotal(), Sum(c.halfTimer));
        EXPECT_EQ(reversed->GetTotal(), Sum(c.reversed));
    }
}

TEST_F(TimeSystemTest, GameClockNeverGoesBack)
{
    // 1010 - 1020 is -10, held at 0. The stamp is unsigned, so a negative time would show up there
    // as a huge value.
    StepAt(StartMs + 10);
    EXPECT_EQ(m_Time.GetCurrentTime(), 0);
    EXPECT_EQ(m_Time.GetFrameTimeStamp(), 0u);
    EXPECT_EQ(m_Time.GetRootGroup().GetTotal(), 0);

    // 1050 - 1020 = 30: the held step neither delays the clock nor adds to it.
    StepAt(StartMs + 50);
    EXPECT_EQ(m_Time.GetCurrentTime(), 30);
}

TEST_F(TimeSystemTest, NestedRootPauseFreezesGroupsWhileTheClockFollows)
{
    CTimeGroup* game = m_Time.CreateGroup("game");
    CTimer* timer = m_Time.CreateTimer(game);
    StepAt(1036);

    // Pauses of the root are counted, so two of them need two resumes.
    m_Time.SetPaused(true);
    m_Time.SetPaused(true);
    StepAt(1100);
    m_Time.SetPaused(false); // one pause still holds
    StepAt(1200);
    EXPECT_TRUE(m_Time.GetRootGroup().IsPaused());
    // 1200 - 1020 = 180: the clock keeps following while paused, yet the groups below get deltas
    // of 0 and keep their totals.
    EXPECT_EQ(m_Time.GetCurrentTime(), 180);
    EXPECT_EQ(game->GetLastDelta(), 0);
    EXPECT_EQ(timer->GetLastDelta(), 0);
    EXPECT_EQ(game->GetTotal(), 16);

    // The resume comes between frames. The 50 ms since the step at 1200 are dropped, so the step
    // at 1266 gives 16 and not 66.
    m_Clock.Set(1250);
    m_Time.SetPaused(false);
    EXPECT_FALSE(m_Time.GetRootGroup().IsPaused());
    EXPECT_EQ(m_Time.GetCurrentTime(), 180) << "the game clock goes on from where it stood";
    StepAt(1266);
    EXPECT_EQ(m_Time.GetLastFrameDelta(), 16);
    EXPECT_EQ(game->GetTotal(), 32);
    EXPECT_EQ(timer->GetTotal(), 32);

    m_Time.SetPaused(false); // a resume too many changes nothing
    StepAt(1282);
    EXPECT_EQ(m_Time.GetLastFrameDelta(), 16);
}

TEST_F(TimeSystemTest, PausesOfGroupsAndTimersNest)
{
    CTimeGroup* level = m_Time.CreateGroup("level");
    CTimer* inLevel = m_Time.CreateTimer(level);
    CTimer* inRoot = m_Time.CreateTimer(nullptr);

    // Two pauses and one resume leave a count of 1, which still stops the group.
    level->Pause();
    level->Pause();
    level->Resume();
    inRoot->Pause();
    inRoot->Pause();
    inRoot->Resume();
    StepAt(1036);
    EXPECT_EQ(level->GetPauseCount(), 1);
    EXPECT_EQ(inRoot->GetPauseCount(), 1);
    EXPECT_EQ(level->GetLastDelta(), 0);
    EXPECT_EQ(inLevel->GetLastDelta(), 0) << "a paused group stops its timers";
    EXPECT_EQ(inRoot->GetLastDelta(), 0);

    level->Resume();
    inRoot->Resume();
    inRoot->Resume(); // never below 0
    EXPECT_EQ(inRoot->GetPauseCount(), 0);
    // 1052 - 1036 = 16: the time missed while paused is not made up for after the resume.
    StepAt(1052);
    EXPECT_EQ(level->GetLastDelta(), 16);
    EXPECT_EQ(inLevel->GetLastDelta(), 16);
    EXPECT_EQ(inRoot->GetLastDelta(), 16);
}

// A float game clock moves in 16 ms steps past 2^27 ms (37 h); the stamps keep the low 32 bits.
TEST(TimeSystem, LongRunsKeepMillisecondDeltas)
{
    // Must be 64 bits wide: 50 days are 4,320,000,000 ms, more than 32 bits hold.
    constexpr int64_t Hour = 3'600'000;
    // 40 hours are 144,000,000 ms, past 2^27 = 134,217,728, where neighbouring floats lie 16 apart
    // and a 17 ms step could not be kept. 50 days also pass 2^32, so the stamps wrap.
    for (const int64_t runMs : {40 * Hour, 50 * 24 * Hour})
    {
        SCOPED_TRACE(runMs);
        vx::test::CManualClock clock(StartMs);
        CTimeSystem time(clock);
        CTimer* timer = time.CreateTimer(nullptr);
        clock.Set(StartMs + runMs);
        time.Advance();
        for (int step = 1; step <= 10; ++step)
        {
            clock.Advance(17);
            time.Advance();
            EXPECT_EQ(time.GetLastFrameDelta(), 17);
            EXPECT_EQ(timer->GetLastDelta(), 17);
            // For 50 days the first step gives 4,319,999,997, of which the low 32 bits are
            // 25,032,701.
            const int64_t gameTime = runMs - 20 + 17 * step;
            EXPECT_EQ(time.GetFrameTimeStamp(), static_cast<uint32_t>(gameTime));
            EXPECT_EQ(time.GetCurrentTime(), static_cast<int32_t>(gameTime));
        }
    }
}

TEST_F(TimeSystemTest, GroupsAreFoundByNameOnly)
{
    // An empty name finds nothing, even once a group has been created with it.
    EXPECT_EQ(m_Time.FindGroup(""), nullptr);
    m_Time.CreateGroup("");
    EXPECT_EQ(m_Time.FindGroup(""), nullptr);
    EXPECT_EQ(m_Time.FindGroup("game"), nullptr);

    CTimeGroup* older = m_Time.CreateGroup("game");
    CTimeGroup* newer = m_Time.CreateGroup("game");
    // Creating a second group under a used name hands the name to the new one; the older is
    // reached only through its pointer.
    EXPECT_EQ(m_Time.FindGroup("game"), newer);
    EXPECT_EQ(newer->GetParent(), &m_Time.GetRootGroup());
    EXPECT_EQ(m_Time.GetRootGroup().GetParent(), nullptr);

    StepAt(1036);
    EXPECT_EQ(older->GetTotal(), 16) << "a group that lost its name keeps running";
    EXPECT_EQ(newer->GetTotal(), 16);
}

TEST_F(TimeSystemTest, DestroyingATimerTwiceIsHarmless)
{
    CTimeGroup* game = m_Time.CreateGroup("game");
    CTimer* timer = m_Time.CreateTimer(game);
    EXPECT_TRUE(game->GetTimers().contains(timer));
    m_Time.DestroyTimer(timer);
    EXPECT_FALSE(game->GetTimers().contains(timer));
    // The pointer is stale by now, so this call has to leave the time system as it is; null is
    // accepted in the same way.
    m_Time.DestroyTimer(timer);
    m_Time.DestroyTimer(nullptr);
    StepAt(1036); // the group no longer touches the freed timer
}

TEST(TimeSystem, ConstructionLogsTheClockOnce)
{
    // The capture has to exist before the time system, because the line is logged during
    // construction. Creating a group and advancing add no second one.
    vx::test::CLogCapture log;
    vx::test::CManualClock clock(StartMs);
    CTimeSystem time(clock);
    time.CreateGroup("game");
    time.Advance();
    EXPECT_EQ(log.Count("core", vx::misc::LogInfo, "Time system choose multimedia timer"), 1u);
}

TEST(TimeSystem, AReplacementStandsInForTheProcesssOneUntilItIsGivenBack)
{
    CTimeSystem& process = CTimeSystem::Instance();
    vx::test::CManualClock clock(StartMs);
    CTimeSystem replacement(clock);
    // The return value is the replacement that was set before; null means that the process-wide
    // object was in use.
    EXPECT_EQ(CTimeSystem::ReplaceInstance(&replacement), nullptr);
    EXPECT_EQ(&CTimeSystem::Instance(), &replacement);
    // Null brings the process-wide object back. This has to happen before `replacement` leaves
    // scope, or Instance would go on handing out a destroyed object.
    EXPECT_EQ(CTimeSystem::ReplaceInstance(nullptr), &replacement);
    EXPECT_EQ(&CTimeSystem::Instance(), &process);
}

} // namespace
