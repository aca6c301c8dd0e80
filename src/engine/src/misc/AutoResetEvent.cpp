/*
 * A mutex-guarded flag with a condition variable: setting it wakes one waiter, which clears the
 * flag before returning, and repeated sets before a wait count once.
 */
#include "vx/misc/AutoResetEvent.h"

#include <chrono>

namespace vx::mt
{

void CAutoResetEvent::Set()
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Signalled = true;
    }
    m_Signal.notify_one();
}

void CAutoResetEvent::Wait()
{
    std::unique_lock lock(m_Mutex);
    m_Signal.wait(lock, [this] { return m_Signalled; });
    m_Signalled = false;
}

bool CAutoResetEvent::WaitFor(uint32_t timeoutMs)
{
    std::unique_lock lock(m_Mutex);
    // False means the flag was still clear at the timeout, so nothing was consumed.
    if (!m_Signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_Signalled; }))
        return false;
    m_Signalled = false;
    return true;
}

} // namespace vx::mt
