#pragma once

#include "vx/misc/AutoResetEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace vx::core
{

// Paces the update step: a thread sleeps one frame period, then sets the frame event, which lets one
// waiting update step through. A stopped limiter does not hold the loop back.
class CFrameLimiter
{
public:
    // Sleeps periodMs milliseconds, or less once stop is requested.
    using Sleeper = std::function<void(uint32_t periodMs, std::stop_token stop)>;

    // Sleeps by a timed wait on a condition variable of its own, so that a stop cuts a long period short.
    CFrameLimiter();
    explicit CFrameLimiter(Sleeper sleeper);
    // Stops and joins the thread.
    ~CFrameLimiter();

    CFrameLimiter(const CFrameLimiter&) = delete;
    CFrameLimiter& operator=(const CFrameLimiter&) = delete;

    // Starts, retunes or stops (fps 0, or above 1000) the limiter. A running thread takes a new period at
    // its next sleep.
    void SetFrameLimit(uint32_t fps);
    // Waits for the frame event while the limiter runs; returns at once when it is stopped.
    void WaitFrameEvent();

    // Whole milliseconds; 0 when stopped.
    uint32_t GetPeriodMs() const { return m_PeriodMs.load(); }

private:
    void Start();
    void Stop();
    void SleepOnConditionVariable(uint32_t periodMs, std::stop_token stop);
    static void FrameLimiterThread(void* limiter);

    const Sleeper m_Sleeper;
    std::atomic<uint32_t> m_PeriodMs = 0;
    mt::CAutoResetEvent m_FrameEvent;
    // The default sleeper's; kept for the limiter's life, since each one made allocates.
    std::mutex m_SleepMutex;
    std::condition_variable_any m_WakeUp;
    std::stop_source m_StopSource;
    std::thread m_Thread;
};

// The process-wide limiter that the update step waits on.
void SetFrameLimit(uint32_t fps);
void WaitFrameEvent();

} // namespace vx::core
