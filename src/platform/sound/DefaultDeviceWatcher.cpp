/*
 * Runs PollOnce about once per period on a worker thread until the destructor sets m_Stop and
 * joins it.
 */
#include "platform/sound/DefaultDeviceWatcher.h"

namespace vx::platform
{

CDefaultDeviceWatcher::CDefaultDeviceWatcher(Probe probe, Listener listener, std::chrono::milliseconds period,
                                             ThreadStarter starter)
    : m_Probe(std::move(probe)), m_Listener(std::move(listener)), m_Period(period)
{
    if (starter)
        m_Thread = starter(Run, this);
}

CDefaultDeviceWatcher::~CDefaultDeviceWatcher()
{
    {
        // Set under the lock so that the worker cannot miss the wake between testing m_Stop and
        // going to sleep.
        const std::lock_guard lock(m_Lock);
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

void CDefaultDeviceWatcher::Run(void* watcher)
{
    auto& self = *static_cast<CDefaultDeviceWatcher*>(watcher);
    std::unique_lock lock(self.m_Lock);
    while (!self.m_Wake.wait_for(lock, self.m_Period, [&] { return self.m_Stop; }))
    {
        // Unlocked during the poll, so a slow probe does not hold up the destructor's setting of
        // m_Stop.
        lock.unlock();
        self.PollOnce();
        lock.lock();
    }
}

} // namespace vx::platform
