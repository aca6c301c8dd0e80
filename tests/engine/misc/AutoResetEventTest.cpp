/*
 * Checks that CAutoResetEvent holds at most one pending signal and that a successful wait uses it
 * up. A wait of 0 polls the state without blocking.
 */
#include "vx/misc/AutoResetEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using vx::mt::CAutoResetEvent;

TEST(AutoResetEvent, SignalsDoNotPileUp)
{
    CAutoResetEvent event;
    event.Set();
    event.Set();
    EXPECT_TRUE(event.WaitFor(0));
    EXPECT_FALSE(event.WaitFor(0));
}

TEST(AutoResetEvent, WaitForWithoutSignalTimesOut)
{
    CAutoResetEvent event;
    EXPECT_FALSE(event.WaitFor(1));
}

TEST(AutoResetEvent, OneSignalLetsExactlyOneWaiterThrough)
{
    CAutoResetEvent event;
    std::atomic<int> passed = 0;
    const auto waiter = [&]
    {
        event.Wait();
        ++passed;
    };
    std::thread first(waiter);
    std::thread second(waiter);

    event.Set();
    while (passed.load() == 0)
        std::this_thread::yield();
    // The waiter that passed consumed the signal: none is left for anybody else.
    EXPECT_FALSE(event.WaitFor(0));
    EXPECT_EQ(passed.load(), 1);

    // Releases the waiter still blocked in Wait; without this second signal one of the joins would
    // never return.
    event.Set();
    first.join();
    second.join();
    EXPECT_EQ(passed.load(), 2);
}

} // namespace
