/*
 * Tests when a watcher looks at the default sound device and on which thread. The watcher takes a
 * function that reads the state, one that receives it, a period and a function that starts its
 * thread. Given a starter, it looks by itself until destroyed; given null, it looks only through
 * PollOnce.
 */
#include "platform/sound/DefaultDeviceWatcher.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace vx::platform
{
namespace
{

std::thread StartPlainThread(void (*function)(void*), void* argument)
{
    return std::thread(function, argument);
}

TEST(DeviceChangeWatcherThreadTest, LooksEveryPeriodOnItsThreadUntilDestroyed)
{
    std::mutex lock;
    std::condition_variable seen;
    int looks = 0;
    std::thread::id reportedOn;
    {
        // The mutex, condition and counters are declared outside this block, so they outlive the
        // thread that uses them.
        CDefaultDeviceWatcher watcher([] { return SDefaultDeviceState{u"speakers"}; },
                                      [&](const SDefaultDeviceState& state)
                                      {
                                          const std::lock_guard guard(lock);
                                          EXPECT_EQ(state.id, u"speakers");
                                          reportedOn = std::this_thread::get_id();
                                          ++looks;
                                          seen.notify_all();
                                      },
                                      std::chrono::milliseconds(1), StartPlainThread);
        // Declared after the watcher, this lock is released before the watcher's destructor runs.
        // Held any longer, it could block a report that the destructor waits for.
        std::unique_lock wait(lock);
        seen.wait(wait, [&] { return looks >= 3; });
    }
    // Read without the mutex, since the thread has ended with the watcher.
    const int looksAtDestruction = looks;
    EXPECT_NE(reportedOn, std::this_thread::get_id());
    // Five periods pass, enough for a surviving thread to raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(looks, looksAtDestruction);
}

TEST(DeviceChangeWatcherThreadTest, DestructionWakesAThreadWaitingForItsNextLook)
{
    int looks = 0;
    {
        // With a period of one hour, the test ends quickly only if destruction interrupts the
        // wait. The count of 0 also shows that the first look comes after a period, not at the
        // start.
        const CDefaultDeviceWatcher watcher([] { return SDefaultDeviceState{}; },
                                            [&](const SDefaultDeviceState&) { ++looks; }, std::chrono::hours(1),
                                            StartPlainThread);
    }
    EXPECT_EQ(looks, 0);
}

TEST(DeviceChangeWatcherThreadTest, WithoutAThreadOnlyPollOnceLooks)
{
    int looks = 0;
    CDefaultDeviceWatcher watcher([] { return SDefaultDeviceState{u"speakers"}; },
                                  [&](const SDefaultDeviceState&) { ++looks; }, std::chrono::milliseconds(1),
                                  nullptr);
    // The state is the same both times and is still reported twice: the watcher passes on each
    // look, not each change.
    watcher.PollOnce();
    watcher.PollOnce();
    EXPECT_EQ(looks, 2);
}

} // namespace
} // namespace vx::platform
