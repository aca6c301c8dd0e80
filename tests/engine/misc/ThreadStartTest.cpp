#include "vx/misc/ThreadStart.h"

#include <gtest/gtest.h>

namespace
{
using namespace vx::mt;

void Increment(void* counter)
{
    ++*static_cast<int*>(counter);
}

TEST(ThreadStart, StartThreadRunsTheFunctionOnAJoinableThread)
{
    int counter = 0;
    std::thread thread = StartThread(Increment, &counter);
    ASSERT_TRUE(thread.joinable());
    thread.join();
    EXPECT_EQ(counter, 1);
}

// The leak checker at exit reports a record the trampoline failed to free.
TEST(ThreadStart, TrampolineCallsTheFunctionAndFreesItsRecord)
{
    int counter = 0;
    StartThreadTrampoline(new CThreadStart{Increment, &counter});
    EXPECT_EQ(counter, 1);
}

} // namespace
