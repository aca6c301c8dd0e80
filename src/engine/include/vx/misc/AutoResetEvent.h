#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vx::mt
{

// A signal that lets one waiter through and then resets itself. Signals do not pile up: setting it twice
// before anyone waits still lets only one waiter through.
class CAutoResetEvent
{
public:
    CAutoResetEvent() = default;
    CAutoResetEvent(const CAutoResetEvent&) = delete;
    CAutoResetEvent& operator=(const CAutoResetEvent&) = delete;

    void Set();
    // Blocks until signalled and consumes the signal.
    void Wait();
    // Like Wait, for at most timeoutMs milliseconds; true when a signal was consumed.
    bool WaitFor(uint32_t timeoutMs);

private:
    std::mutex m_Mutex;
    std::condition_variable m_Signal;
    bool m_Signalled = false;
};

} // namespace vx::mt
