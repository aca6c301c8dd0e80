/*
 * Tests the frame limiter by replacing its sleep with one that the test releases tick by tick, so
 * most cases do not depend on real time. The limiter's thread sleeps for a period and then signals
 * a frame, which lets a waiter through. Tests wait for a given sleep to begin before they act,
 * which fixes where the thread stands. The last test uses the process-wide limiter and the real
 * clock.
 */
#include "vx/core/FrameLimiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

namespace
{
using vx::core::CFrameLimiter;

// Stands in for the limiter's sleep: each sleep blocks until the test releases one tick (or a stop).
class CTickSleeper
{
public:
    // The function keeps a pointer to this object, so the sleeper has to outlive the limiter.
    CFrameLimiter::Sleeper AsSleeper()
    {
        return [this](uint32_t periodMs, std::stop_token stop) { Sleep(periodMs, stop); };
    }

    void Tick()
    {
        const std::lock_guard lock(m_Mutex);
        // Ticks are counted, so one given before the thread is asleep is not lost.
        ++m_Ticks;
        m_Changed.notify_all();
    }

    // Blocks until the limiter has entered its count-th sleep; the periods asked for so far.
    std::vector<uint32_t> WaitForSleeps(size_t count)
    {
        std::unique_lock lock(m_Mutex);
        // The periods are never cleared, so the count covers every sleep since the sleeper was
        // made, across restarts too.
        m_Changed.wait(lock, [&] { return m_Periods.size() >= count; });
        return m_Periods;
    }

    size_t SleepingThreads() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Sleeping;
    }

    size_t DistinctThreads() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Threads.size();
    }

private:
    void Sleep(uint32_t periodMs, std::stop_token stop)
    {
        std::unique_lock lock(m_Mutex);
        // Recorded before blocking, so a test can see the sleep begin while the thread is still
        // held in it.
        m_Periods.push_back(periodMs);
        m_Threads.insert(std::this_thread::get_id());
        ++m_Sleeping;
        m_Changed.notify_all();
        // False only when a stop was requested with no tick left; a stopped sleep then uses up no
        // tick.
        if (m_Changed.wait(lock, stop, [this] { return m_Ticks > 0; }))
            --m_Ticks;
        --m_Sleeping;
    }

    mutable std::mutex m_Mutex;
    // The plain condition variable has no wait that takes a stop token.
    std::condition_variable_any m_Changed;
    std::vector<uint32_t> m_Periods;
    std::set<std::thread::id> m_Threads;
    size_t m_Sleeping = 0;
    int m_Ticks = 0;
};

class FrameLimiterTest : public testing::Test
{
protected:
    // Declared first, so the limiter and its thread are gone before the sleeper is destroyed.
    CTickSleeper m_Sleeper;
    CFrameLimiter m_Limiter{m_Sleeper.AsSleeper()};
};

TEST(FrameLimiter, PeriodIsWholeMillisecondsPerFrame)
{
    struct Case
    {
        uint32_t fps;
        uint32_t periodMs;
    };
    // 1000 / fps in whole numbers: 60 gives 16, not 16.67. Above 1000 fps the period falls to 0,
    // the same as no limit.
    const Case cases[] = {{60, 16}, {30, 33}, {1000, 1}, {2000, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fps);
        CTickSleeper sleeper;
        CFrameLimiter limiter(sleeper.AsSleeper());
        limiter.SetFrameLimit(c.fps);
        EXPECT_EQ(limiter.GetPeriodMs(), c.periodMs);
        if (c.periodMs != 0)
        {
            EXPECT_EQ(sleeper.WaitForSleeps(1).front(), c.periodMs);
        }
    }
}

TEST_F(FrameLimiterTest, RepeatedStartKeepsOneThread)
{
    m_Limiter.SetFrameLimit(60);
    m_Limiter.SetFrameLimit(60);
    m_Sleeper.WaitForSleeps(1);
    m_Sleeper.Tick();
    m_Limiter.WaitFrameEvent();
    m_Sleeper.WaitForSleeps(2);
    // A second thread would be asleep beside the first by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The distinct count also catches a thread that was replaced rather than added.
    EXPECT_EQ(m_Sleeper.SleepingThreads(), 1u);
    EXPECT_EQ(m_Sleeper.DistinctThreads(), 1u);
}

TEST_F(FrameLimiterTest, RetuneReachesTheNextSleep)
{
    m_Limiter.SetFrameLimit(60);
    m_Sleeper.WaitForSleeps(1);
    // Set during the first sleep, which keeps its 16 ms; only the next one asks for 33.
    m_Limiter.SetFrameLimit(30);
    m_Sleeper.Tick();
    EXPECT_EQ(m_Sleeper.WaitForSleeps(2), (std::vector<uint32_t>{16, 33}));
}

TEST_F(FrameLimiterTest, OneTickLetsOneWaiterThrough)
{
    m_Limiter.SetFrameLimit(60);
    std::atomic<int> passed = 0;
    const auto waiter = [&]
    {
        m_Limiter.WaitFrameEvent();
        ++passed;
    };
    std::thread first(waiter);
    std::thread second(waiter);

    m_Sleeper.Tick();
    while (passed.load() == 0)
        std::this_thread::yield();
    // Gives the other waiter time to slip through wrongly on the same tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(passed.load(), 1);

    m_Sleeper.Tick();
    first.join();
    second.join();
    EXPECT_EQ(passed.load(), 2);
}

TEST_F(FrameLimiterTest, TicksWithoutWaiterLetOnlyOneThrough)
{
    m_Limiter.SetFrameLimit(60);
    m_Sleeper.Tick();
    m_Sleeper.Tick();
    m_Sleeper.WaitForSleeps(3); // both frame events are set
    m_Limiter.WaitFrameEvent();

    std::atomic<bool> passed = false;
    std::thread waiter(
        [&]
        {
            m_Limiter.WaitFrameEvent();
            passed = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Two ticks with nobody waiting add up to one pass, already spent by the wait above. The third
    // tick frees this thread so that it can be joined.
    EXPECT_FALSE(passed.load());
    m_Sleeper.Tick();
    waiter.join();
}

TEST_F(FrameLimiterTest, StoppedLimiterDoesNotWait)
{
    m_Limiter.SetFrameLimit(60);
    m_Sleeper.WaitForSleeps(1);
    m_Limiter.SetFrameLimit(0); // cuts the sleep short and joins
    EXPECT_EQ(m_Limiter.GetPeriodMs(), 0u);
    // Returns at once with no limit set; if it blocked, no tick would ever come to free it.
    m_Limiter.WaitFrameEvent();
    m_Limiter.SetFrameLimit(0);
    m_Limiter.WaitFrameEvent();

    m_Limiter.SetFrameLimit(30); // and it starts again
    // The sleep cut short earlier is still on record, so the restarted thread's first sleep is the
    // second entry.
    EXPECT_EQ(m_Sleeper.WaitForSleeps(2).back(), 33u);
}

TEST(FrameLimiter, ProcessLimiterPacesTheWaitsOnTheRealClock)
{
    constexpr int Waits = 30;
    vx::core::SetFrameLimit(60);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Waits; ++i)
        vx::core::WaitFrameEvent();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The limiter is shared by the process, so it is switched off for the tests that follow.
    vx::core::SetFrameLimit(0);
    // One period fewer than the waits, as the first may already be running when the clock is read:
    // 29 * 16 = 464 ms.
    EXPECT_GE(elapsed, std::chrono::milliseconds((Waits - 1) * 16));
}

} // namespace
