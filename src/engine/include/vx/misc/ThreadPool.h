#pragma once

#include "vx/misc/AutoResetEvent.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vx::mt
{

// Background workers, one per processor, for short tasks. At most MaxWaitingTasks tasks wait; the newest
// waiting task runs first. Ids are never -1, which means "no task".
class CThreadPool
{
public:
    static constexpr size_t MaxWaitingTasks = 10;

    // What a running task may look at: whether it was cancelled or the pool is stopping.
    class CWorker
    {
    public:
        CWorker(CThreadPool& pool, int32_t index) : m_Pool(pool), m_Index(index) {}

        bool IsCancelled() const { return m_Cancelled.load(); }
        bool IsStopping() const { return m_Stop.load(); }
        int32_t GetIndex() const { return m_Index; }

    private:
        friend class CThreadPool;

        std::atomic<bool> m_Stop = false;
        std::atomic<bool> m_Cancelled = false;
        int32_t m_CurrentId = -1; // guarded by the pool's mutex
        CThreadPool& m_Pool;
        const int32_t m_Index;
    };

    // Owned by the client; the pool never deletes one.
    class CTask
    {
    public:
        virtual ~CTask() = default;
        // True asks the pool to run the task again later under the same id.
        virtual bool Run(CWorker& worker) = 0;
    };

    // One worker per hardware thread (at least one).
    CThreadPool();
    explicit CThreadPool(uint32_t workerCount);
    ~CThreadPool();

    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    // Starts the workers; false when already started or when the system refused a thread.
    bool Start();
    // Stops and joins every worker: running tasks finish, waiting ones are dropped unrun.
    void Stop();
    // True between a successful Start and Stop: only then do queued tasks run.
    bool IsStarted() const { return m_Started; }

    // Queues the task under NextId(); the id, or -1 for a null task or a full queue.
    int32_t Enqueue(CTask* task);
    // Queues the task under the given id; the id, or -1 for a null task or a full queue.
    int32_t PushTask(CTask* task, int32_t id);
    // The next id; wraps around, skipping -1.
    int32_t NextId();

    // Removes a waiting task, or flags a running one as cancelled. Always true.
    bool Cancel(int32_t id);
    // Returns once the task is neither waiting nor running, including any re-runs it asked for.
    bool Wait(int32_t id);

private:
    struct SEntry
    {
        CTask* task;
        int32_t id;
    };

    static void WorkerThread(void* worker);
    void WorkerLoop(CWorker& worker);
    bool TakeNewest(CWorker& worker, SEntry& entry);
    void Finish(CWorker& worker, const SEntry& entry, bool runAgain);
    void PushLocked(const SEntry& entry);
    bool IsPendingLocked(int32_t id) const;

    std::vector<std::unique_ptr<CWorker>> m_Workers;
    std::deque<SEntry> m_Queue; // new entries at the back
    std::map<int32_t, CTask*> m_QueuedIds;
    std::vector<std::thread> m_Threads;
    // Guards the queue, the queued ids and every worker's current id, so that a task is always seen as
    // either waiting or running while it moves between the two.
    mutable std::mutex m_Mutex;
    CAutoResetEvent m_WakeEvent;
    std::atomic<int32_t> m_LastId = -1;
    const uint32_t m_WorkerCount;
    bool m_Started = false;
};

} // namespace vx::mt
