/*
 * Drives a thread pool through queueing, running, cancelling, waiting and stopping. Tasks are
 * owned by the tests and handed over as plain pointers, so they have to stay alive until the pool
 * is done with them. Enqueue answers an id, or -1 when refused, and Wait and Cancel take that id.
 * Most tests get a fixed order either by queueing before Start, or by holding a task inside Run
 * until the test opens its gate. Tasks may ask to run again by returning true, which still counts
 * as the same id.
 */
#include "vx/misc/ThreadPool.h"

#include "vx/misc/Log.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <dirent.h>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using vx::mt::CThreadPool;

// A task that notes its runs, can be held inside Run until the test opens its gate, and asks for a given
// number of re-runs.
class CGateTask final : public CThreadPool::CTask
{
public:
    explicit CGateTask(bool gateOpen = true, int reruns = 0) : m_Open(gateOpen), m_RerunsLeft(reruns) {}

    // The lock is held throughout except while waiting for the gate, so the getters can be called
    // from the test thread at any moment. One condition variable serves both directions: it tells
    // WaitStarted that Run was entered, and Open that the task may go on.
    bool Run(CThreadPool::CWorker& worker) override
    {
        std::unique_lock lock(m_Mutex);
        ++m_Runs;
        m_Worker = &worker;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Open; });
        // Read only after the gate has opened, so a Cancel made before Open is seen.
        m_SawCancelled = worker.IsCancelled();
        ++m_Finished;
        // With 3 re-runs this returns true, true, true and then false, so the task runs four
        // times.
        return m_RerunsLeft-- > 0;
    }

    void Open()
    {
        const std::lock_guard lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }

    // Blocks until Run was entered, returning the worker that runs it.
    const CThreadPool::CWorker& WaitStarted()
    {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Runs > 0; });
        return *m_Worker;
    }

    // Counts runs that were entered, including one still held at the gate. Finished counts those
    // that got past it.
    int Runs() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Runs;
    }

    int Finished() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Finished;
    }

    bool SawCancelled() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_SawCancelled;
    }

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    // Set under the lock before m_Runs can be seen as positive, so WaitStarted does not
    // dereference null.
    const CThreadPool::CWorker* m_Worker = nullptr;
    bool m_Open;
    int m_RerunsLeft;
    int m_Runs = 0;
    int m_Finished = 0;
    bool m_SawCancelled = false;
};

// Appends its name to a shared record of run order.
class CNamedTask final : public CThreadPool::CTask
{
public:
    CNamedTask(std::string name, std::vector<std::string>& order, std::mutex& mutex)
        : m_Name(std::move(name)), m_Order(order), m_Mutex(mutex)
    {
    }

    bool Run(CThreadPool::CWorker&) override
    {
        const std::lock_guard lock(m_Mutex);
        m_Order.push_back(m_Name);
        return false;
    }

private:
    const std::string m_Name;
    // The list and its mutex are shared by all the named tasks of a test, so the lock must be the
    // same one for each.
    std::vector<std::string>& m_Order;
    std::mutex& m_Mutex;
};

// Counts the threads of this process through the entries Linux keeps for them, one directory each.
// The entries "." and ".." are skipped by their first character.
size_t ThreadCount()
{
    size_t count = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    while (const dirent* entry = ::readdir(tasks))
        count += entry->d_name[0] != '.';
    ::closedir(tasks);
    return count;
}

TEST(ThreadPool, IdsCountUpFromZero)
{
    CThreadPool pool(1);
    CGateTask task;
    EXPECT_EQ(pool.Enqueue(&task), 0);
    EXPECT_EQ(pool.Enqueue(&task), 1);
    EXPECT_EQ(pool.Enqueue(&task), 2);
    EXPECT_EQ(pool.NextId(), 3);
}

TEST(ThreadPool, EleventhWaitingTaskIsRefused)
{
    CThreadPool pool(1);
    CGateTask task;
    // The pool is not started, so nothing leaves the queue and the limit is reached exactly. The
    // same task may wait several times.
    for (size_t i = 0; i < CThreadPool::MaxWaitingTasks; ++i)
        EXPECT_NE(pool.Enqueue(&task), -1);
    EXPECT_EQ(pool.Enqueue(&task), -1);
    EXPECT_EQ(pool.PushTask(&task, pool.NextId()), -1);
}

TEST(ThreadPool, EmptyTaskIsRefusedWithAnErrorLine)
{
    CThreadPool pool(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(pool.Enqueue(nullptr), -1);
    // The line may still sit in the buffer of stdout, and the capture would then miss it.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error can't enqueue empty task\n");
    EXPECT_EQ(pool.NextId(), 0) << "a refused task uses up no id";
}

TEST(ThreadPool, NewestWaitingTaskRunsFirst)
{
    CThreadPool pool(1);
    std::mutex mutex;
    std::vector<std::string> order;
    CNamedTask a("A", order, mutex);
    CNamedTask b("B", order, mutex);
    // Both are queued before the only worker exists, so the order of the runs depends on the queue
    // alone.
    const int32_t idA = pool.Enqueue(&a);
    const int32_t idB = pool.Enqueue(&b);

    ASSERT_TRUE(pool.Start());
    pool.Wait(idA);
    pool.Wait(idB);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
}

TEST(ThreadPool, CancelledWaitingTaskNeverRuns)
{
    CThreadPool pool(1);
    CGateTask cancelled;
    const int32_t id = pool.Enqueue(&cancelled);
    EXPECT_TRUE(pool.Cancel(id));

    ASSERT_TRUE(pool.Start());
    EXPECT_TRUE(pool.Wait(id)); // would wait for the run if the task were still queued
    // The second task shows that the worker does take work, so the zero runs of the first are not
    // just an idle pool.
    CGateTask later;
    pool.Wait(pool.Enqueue(&later));
    EXPECT_EQ(cancelled.Runs(), 0);
    EXPECT_EQ(later.Runs(), 1);
}

TEST(ThreadPool, CancelFlagsTheRunningTask)
{
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    CGateTask running(false);
    const int32_t id = pool.Enqueue(&running);
    // Without this the task could still be waiting, and Cancel would take it out of the queue
    // instead of flagging its worker.
    running.WaitStarted();

    EXPECT_TRUE(pool.Cancel(id));
    running.Open();
    pool.Wait(id);
    EXPECT_TRUE(running.SawCancelled());
}

TEST(ThreadPool, WaitForUnusedIdReturnsAtOnce)
{
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    EXPECT_TRUE(pool.Wait(12345));
}

TEST(ThreadPool, SecondStartIsRefusedAndMakesNoThreads)
{
    CThreadPool pool(2);
    ASSERT_TRUE(pool.Start());
    // Taken after the first Start, so the workers are already counted and a further thread would
    // show.
    const size_t started = ThreadCount();
    EXPECT_FALSE(pool.Start());
    EXPECT_EQ(ThreadCount(), started);
}

TEST(ThreadPool, StopFinishesRunningTasksAndDropsWaitingOnes)
{
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    CGateTask running(false);
    pool.Enqueue(&running);
    // The only worker is now held at the gate, so the next task has to stay in the queue.
    const CThreadPool::CWorker& worker = running.WaitStarted();
    CGateTask waiting;
    pool.Enqueue(&waiting);

    // Stop waits for the running task, which waits for the gate, so calling it on this thread
    // would hang. The gate may open only after the worker is seen stopping; earlier, the worker
    // could finish and pick up the waiting task.
    std::thread stopper([&] { pool.Stop(); });
    while (!worker.IsStopping())
        std::this_thread::yield();
    running.Open();
    stopper.join();

    EXPECT_EQ(running.Finished(), 1);
    EXPECT_EQ(waiting.Runs(), 0);
}

TEST(ThreadPool, StopWithoutStartDropsWaitingTasks)
{
    CThreadPool pool(1);
    CGateTask waiting;
    pool.Enqueue(&waiting);
    pool.Stop();
    ASSERT_TRUE(pool.Start());
    CGateTask later;
    // If Stop had left the old task in the queue, the restarted worker could still run it.
    pool.Wait(pool.Enqueue(&later));
    EXPECT_EQ(waiting.Runs(), 0);
}

// A re-run is no new task: it must find room even when the queue is full, or it is lost while Wait
// reports it finished.
TEST(ThreadPool, RerunBypassesTheWaitingLimit)
{
    // The tasks outlive the pool, whose worker may still be running the fillers when the test ends.
    CGateTask filler;
    CGateTask rerunning(false, 3);
    CThreadPool pool(1);
    // Starts at 1 to leave one place, so nine fillers and the held task make the full ten.
    for (size_t i = 1; i < CThreadPool::MaxWaitingTasks; ++i)
        pool.Enqueue(&filler);
    const int32_t id = pool.Enqueue(&rerunning); // the newest, so it runs first

    ASSERT_TRUE(pool.Start());
    rerunning.WaitStarted();
    ASSERT_NE(pool.Enqueue(&filler), -1); // the queue is full again while the task runs
    rerunning.Open();

    EXPECT_TRUE(pool.Wait(id));
    // One first run and three re-runs. The first re-run was asked for while ten tasks were
    // waiting.
    EXPECT_EQ(rerunning.Finished(), 4);
}

// Counts its own re-runs and whether it is inside Run, so that a Wait returning too early shows.
class CSelfRecordingTask final : public CThreadPool::CTask
{
public:
    void Arm(int reruns) { m_RerunsLeft = reruns; }

    bool Run(CThreadPool::CWorker&) override
    {
        m_Running = true;
        // fetch_sub answers the value before the subtraction. Armed with 3 it gives 3, 2, 1 and 0,
        // so the fourth run returns false and leaves -1, which is what IsDone looks for.
        const bool again = m_RerunsLeft.fetch_sub(1) > 0;
        m_Running = false;
        return again;
    }

    bool IsDone() const { return !m_Running && m_RerunsLeft.load() < 0; }

private:
    std::atomic<bool> m_Running = false;
    std::atomic<int> m_RerunsLeft = 0;
};

TEST(ThreadPool, WaitNeverReturnsWhileATaskIsQueuedOrRunning)
{
    constexpr int Workers = 4;
    constexpr int Rounds = 250;
    CThreadPool pool(Workers);
    ASSERT_TRUE(pool.Start());
    // The tasks are built in place by count, because atomics can be neither copied nor moved.
    std::vector<CSelfRecordingTask> tasks(Workers);
    for (int round = 0; round < Rounds; ++round)
    {
        std::vector<int32_t> ids;
        for (CSelfRecordingTask& task : tasks)
        {
            // Arming again is possible because the round before waited for each task. A task still
            // running would have its counter overwritten.
            task.Arm(3);
            ids.push_back(pool.Enqueue(&task));
        }
        for (int i = 0; i < Workers; ++i)
        {
            ASSERT_NE(ids[i], -1);
            pool.Wait(ids[i]);
            ASSERT_TRUE(tasks[i].IsDone()) << "round " << round << ", task " << i;
        }
    }
}

class CLoggingTask final : public CThreadPool::CTask
{
public:
    bool Run(CThreadPool::CWorker& worker) override
    {
        // The workers and the main thread may be in the logger at the same time. What they write
        // is not checked, only that both tasks come to an end.
        VX_LOG("core", vx::misc::LogInfo, "worker %i ran a logging task", worker.GetIndex());
        return m_RerunsLeft-- > 0;
    }

private:
    // Gives 21 runs, and so 21 lines, for each task.
    int m_RerunsLeft = 20;
};

TEST(ThreadPool, WorkersLogConcurrently)
{
    CThreadPool pool(2);
    ASSERT_TRUE(pool.Start());
    CLoggingTask first;
    CLoggingTask second;
    const int32_t firstId = pool.Enqueue(&first);
    const int32_t secondId = pool.Enqueue(&second);
    VX_LOG("core", vx::misc::LogInfo, "main thread logs while the workers do");
    EXPECT_TRUE(pool.Wait(firstId));
    EXPECT_TRUE(pool.Wait(secondId));
}

} // namespace
