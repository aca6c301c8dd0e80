/*
 * Hands out a fixed set of sources and keeps their buffers filled, from its own thread or through
 * calls to StreamOnce. The pool's lock covers acquiring, refilling and changing the device, and is
 * taken before a source's own lock. A source counts as free while its stream holds no data, so
 * releasing it needs only the source itself.
 */
#include "vx/sound/openal/OpenAlPool.h"

#include "vx/misc/Log.h"
#include "vx/misc/ThreadStart.h"

#include <chrono>

namespace vx::sound
{

COpenAlPool::COpenAlPool(const core::CTimeSystem& timeSystem, bool streamingThread)
    : m_TimeSystem(timeSystem), m_StreamingThreadWanted(streamingThread)
{
}

COpenAlPool::~COpenAlPool()
{
    {
        const std::lock_guard lock(m_Lock);
        // Set under the lock, so that the thread cannot miss it between testing the flag and
        // starting to wait.
        m_StopStreaming = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
    for (CAlSource& source : m_Sources)
        source.Stop();
}

CAlSource* COpenAlPool::AcquireSource(const void* data, uint32_t size)
{
    const std::lock_guard lock(m_Lock);
    if (!m_ContextReady)
        return nullptr;
    // The search and the opening happen under one hold of the lock, so two callers cannot get the
    // same source.
    for (CAlSource& source : m_Sources)
    {
        if (source.IsFree())
            return source.Open(data, size) ? &source : nullptr;
    }
    VX_LOG("OpenAL", misc::LogWarning,
           "Total number of concurrently playing sounds exceeded allowed maximum (%i).", static_cast<int>(PoolSize));
    return nullptr;
}

void COpenAlPool::ReleaseSource(ISoundSource* source)
{
    if (source)
        static_cast<CAlSource*>(source)->Release();
}

void COpenAlPool::OnContextCreated()
{
    const std::lock_guard lock(m_Lock);
    for (CAlSource& source : m_Sources)
        source.CreateAlObjects();
    m_ContextReady = true;
    StartStreaming();
}

void COpenAlPool::StartStreaming()
{
    // A joinable thread was started earlier, so a later call, as after a device change, starts no
    // second one.
    if (m_StreamingThreadWanted && !m_Thread.joinable())
        m_Thread = mt::StartThread(StreamingThread, this);
}

void COpenAlPool::StreamOnce()
{
    const std::lock_guard lock(m_Lock);
    for (CAlSource& source : m_Sources)
        source.Refill();
}

void COpenAlPool::StreamingThread(void* pool)
{
    auto& self = *static_cast<COpenAlPool*>(pool);
    const std::chrono::milliseconds period(StreamingPeriodMs);
    std::unique_lock lock(self.m_Lock);
    while (!self.m_StopStreaming)
    {
        for (CAlSource& source : self.m_Sources)
            source.Refill();
        // The wait releases the lock, which lets other calls in between two refills; a stop
        // request ends it early.
        self.m_Wake.wait_for(lock, period, [&] { return self.m_StopStreaming; });
    }
}

void COpenAlPool::ChangeDevice(const std::function<bool()>& reopen)
{
    // Streaming and acquiring wait on the pool's lock, every other source call on the suspended source.
    const std::lock_guard lock(m_Lock);
    const int64_t suspendedAt = m_TimeSystem.GetGameTime();
    for (CAlSource& source : m_Sources)
        source.SuspendForDeviceChange(suspendedAt);
    m_ContextReady = reopen();
    if (m_ContextReady)
        StartStreaming();
    const int64_t now = m_TimeSystem.GetGameTime();
    // Sources are resumed even when reopening failed; otherwise callers waiting in a source's Lock
    // would stay blocked.
    for (CAlSource& source : m_Sources)
        source.ResumeAfterDeviceChange(now, m_ContextReady);
}

} // namespace vx::sound
