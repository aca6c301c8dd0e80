/*
 * Checks that a CTimerHandle owns the timer it holds. Copying makes a second timer in the same
 * group with the same values, moving hands the timer over, and assignment, Reset, Release or the
 * handle's end destroy the one held before. Whether a timer still exists is read from its group's
 * set, because a destroyed timer can no longer be asked.
 */
#include "vx/core/TimeSystem.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace vx::core;

class TimerHandleTest : public testing::Test
{
protected:
    bool IsLive(CTimer* timer) const { return m_Group->GetTimers().contains(timer); }

    // The next three members depend on each other in this order: the time system takes the clock,
    // and the group is created by the time system.
    vx::test::CManualClock m_Clock{1000};
    CTimeSystem m_Time{m_Clock};
    CTimeGroup* m_Group = m_Time.CreateGroup("game");
};

TEST_F(TimerHandleTest, CopiesOwnANewTimerWithTheSameValues)
{
    using Copy = std::function<CTimerHandle(const CTimerHandle&)>;
    // Both ways to copy. The assigned handle already holds a timer in the root, so the assignment
    // has to replace that timer and its group as well.
    const Copy copies[] = {
        [](const CTimerHandle& original) { return CTimerHandle(original); },
        [](const CTimerHandle& original)
        {
            CTimerHandle assigned(original.Get()->GetTimeSystem().CreateTimer(nullptr));
            assigned = original;
            return assigned;
        },
    };
    for (const Copy& copy : copies)
    {
        CTimerHandle original(m_Time.CreateTimer(m_Group));
        // None of these values is that of a new timer, so a copy that left one out would show.
        original->SetTotal(500);
        original->SetSpeed(-1.0f);
        original->Pause();
        original->Pause();

        const CTimerHandle copied = copy(original);
        ASSERT_TRUE(copied);
        EXPECT_NE(copied.Get(), original.Get());
        EXPECT_EQ(&copied->GetGroup(), m_Group);
        EXPECT_EQ(copied->GetTotal(), 500);
        EXPECT_EQ(copied->GetSpeed(), -1.0f);
        EXPECT_EQ(copied->GetPauseCount(), 2);
        EXPECT_TRUE(IsLive(copied.Get()));
    }
}

TEST_F(TimerHandleTest, CopyOfAnEmptyHandleIsEmpty)
{
    const CTimerHandle empty;
    const CTimerHandle copied(empty);
    EXPECT_FALSE(copied);
}

TEST_F(TimerHandleTest, AssigningAnEmptyHandleDestroysTheTimer)
{
    CTimerHandle handle(m_Time.CreateTimer(m_Group));
    CTimer* timer = handle.Get();
    handle = CTimerHandle();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(IsLive(timer));
}

TEST_F(TimerHandleTest, SelfAssignmentKeepsAWorkingTimer)
{
    CTimerHandle handle(m_Time.CreateTimer(m_Group));
    handle->SetTotal(40);
    const CTimerHandle& same = handle;
    // Were the old timer destroyed before its values were read, the total of 40 would be lost.
    handle = same;
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->GetTotal(), 40);
    // One timer in the group means that the assignment left no extra one behind.
    EXPECT_EQ(m_Group->GetTimers().size(), 1u);
}

TEST_F(TimerHandleTest, ResetAndReleaseDestroyTheHeldTimer)
{
    CTimerHandle handle(m_Time.CreateTimer(m_Group));
    CTimer* first = handle.Get();
    CTimer* second = m_Time.CreateTimer(m_Group);

    handle.Reset(second);
    EXPECT_FALSE(IsLive(first));
    EXPECT_EQ(handle.Get(), second);
    handle.Reset(second);
    EXPECT_TRUE(IsLive(second)) << "resetting to the held timer keeps it";

    // Unlike std::unique_ptr::release, this destroys the timer instead of handing it to the
    // caller.
    handle.Release();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(IsLive(second));
}

TEST_F(TimerHandleTest, MoveTransfersTheTimer)
{
    CTimerHandle source(m_Time.CreateTimer(m_Group));
    CTimer* timer = source.Get();
    CTimerHandle target(std::move(source));
    EXPECT_EQ(target.Get(), timer);
    EXPECT_FALSE(source);

    CTimerHandle other;
    other = std::move(target);
    EXPECT_EQ(other.Get(), timer);
    EXPECT_TRUE(IsLive(timer));
}

TEST_F(TimerHandleTest, DestroysIntoItsOwnTimeSystem)
{
    vx::test::CManualClock otherClock(0);
    CTimeSystem other(otherClock);
    CTimer* timer = other.CreateTimer(nullptr);
    {
        // The handle is given no time system and has to reach it through the timer. The inner
        // scope ends it while `other` still lives.
        CTimerHandle handle(timer);
    }
    EXPECT_FALSE(other.GetRootGroup().GetTimers().contains(timer));
}

} // namespace
