#include "vx/misc/ThreadPool.h"

#include "vx/misc/ThreadStart.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace vx::mt
{
namespace
{
constexpr uint32_t IdleWaitMs = 50;
constexpr auto WaitPollInterval = std::chrono::milliseconds(1);

bool IsEmptyTask(const CThreadPool::CTask* task)
{
    if (task)
        return false;
    std::printf("error can't enqueue empty task\n");
    return true;
}
} // namespace

CThreadPool::CThreadPool() : CThreadPool(std::max(1u, std::thread::hardware_concurrency())) {}

CThreadPool::CThreadPool(uint32_t workerCount) : m_WorkerCount(workerCount) {}

CThreadPool::~CThreadPool()
{
    Stop();
}

bool CThreadPool::Start()
{
    if (m_Started)
        return false;
    // After a refused thread, a second call starts only the workers still missing.
    for (size_t i = m_Workers.size(); i < m_WorkerCount; ++i)
    {
        auto worker = std::make_unique<CWorker>(*this, static_cast<int32_t>(i));
        std::thread thread = StartThread(WorkerThread, worker.get());
        if (!thread.joinable())
            return false; // the workers already started keep running until Stop
        m_Workers.push_back(std::move(worker));
        m_Threads.push_back(std::move(thread));
    }
    m_Started = true;
    return true;
}

void CThreadPool::Stop()
{
    for (const auto& worker : m_Workers)
        worker->m_Stop = true;
    // The wake-up lets one idle worker through; each worker that ends passes it on (WorkerLoop).
    m_WakeEvent.Set();
    for (std::thread& thread : m_Threads)
        thread.join();
    m_Threads.clear();
    m_Workers.clear();
    m_Queue.clear();
    m_QueuedIds.clear();
    m_Started = false;
}

int32_t CThreadPool::Enqueue(CTask* task)
{
    if (IsEmptyTask(task))
        return -1;
    return PushTask(task, NextId());
}

int32_t CThreadPool::PushTask(CTask* task, int32_t id)
{
    if (IsEmptyTask(task))
        return -1;
    {
        const std::lock_guard lock(m_Mutex);
        if (m_Queue.size() >= MaxWaitingTasks)
            return -1;
        PushLocked({task, id});
    }
    m_WakeEvent.Set();
    return id;
}

int32_t CThreadPool::NextId()
{
    int32_t id;
    do
        id = static_cast<int32_t>(static_cast<uint32_t>(m_LastId.fetch_add(1)) + 1u);
    while (id == -1);
    return id;
}

bool CThreadPool::Cancel(int32_t id)
{
    const std::lock_guard lock(m_Mutex);
    const auto waiting =
        std::find_if(m_Queue.begin(), m_Queue.end(), [id](const SEntry& entry) { return entry.id == id; });
    if (waiting != m_Queue.end())
    {
        m_Queue.erase(waiting);
        m_QueuedIds.erase(id);
        return true;
    }
    const auto running = std::find_if(m_Workers.begin(), m_Workers.end(),
                                      [id](const auto& worker) { return worker->m_CurrentId == id; });
    if (running != m_Workers.end())
        (*running)->m_Cancelled = true;
    return true;
}

bool CThreadPool::Wait(int32_t id)
{
    for (;;)
    {
        {
            const std::lock_guard lock(m_Mutex);
            if (!IsPendingLocked(id))
                return true;
        }
        std::this_thread::sleep_for(WaitPollInterval);
    }
}

void CThreadPool::WorkerThread(void* worker)
{
    auto& self = *static_cast<CWorker*>(worker);
    self.m_Pool.WorkerLoop(self);
}

void CThreadPool::WorkerLoop(CWorker& worker)
{
    while (!worker.m_Stop)
    {
        SEntry entry{};
        if (!TakeNewest(worker, entry))
        {
            m_WakeEvent.WaitFor(IdleWaitMs);
            continue;
        }
        const bool runAgain = !worker.m_Stop && entry.task->Run(worker);
        Finish(worker, entry, runAgain);
    }
    // Wakes the next idle worker, so that a stop ends them all at once rather than each at its idle
    // wait's end.
    m_WakeEvent.Set();
}

bool CThreadPool::TakeNewest(CWorker& worker, SEntry& entry)
{
    const std::lock_guard lock(m_Mutex);
    if (m_Queue.empty())
        return false;
    entry = m_Queue.back();
    m_Queue.pop_back();
    m_QueuedIds.erase(entry.id);
    worker.m_CurrentId = entry.id;
    worker.m_Cancelled = false;
    return true;
}

void CThreadPool::Finish(CWorker& worker, const SEntry& entry, bool runAgain)
{
    {
        // One critical section: the task moves from running to waiting without a gap Wait could see.
        const std::lock_guard lock(m_Mutex);
        if (runAgain)
            PushLocked(entry); // a re-run is no new task: the waiting limit does not apply
        worker.m_CurrentId = -1;
    }
    if (runAgain)
        m_WakeEvent.Set();
}

void CThreadPool::PushLocked(const SEntry& entry)
{
    m_Queue.push_back(entry);
    m_QueuedIds[entry.id] = entry.task;
}

bool CThreadPool::IsPendingLocked(int32_t id) const
{
    return m_QueuedIds.contains(id) ||
           std::any_of(m_Workers.begin(), m_Workers.end(),
                       [id](const auto& worker) { return worker->m_CurrentId == id; });
}

} // namespace vx::mt
