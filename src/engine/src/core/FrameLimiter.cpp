/*
 * Paces frames with a helper thread that sleeps for one period and then sets the event
 * WaitFrameEvent waits for. SetFrameLimit starts the thread, changes its period or stops it, and
 * the free functions share one limiter for the process.
 */
#include "vx/core/FrameLimiter.h"

#include "vx/misc/ThreadStart.h"

#include <chrono>
#include <pthread.h>
#include <sched.h>

namespace vx::core
{
namespace
{
void RaisePriority(std::thread& thread)
{
    // Real-time priority needs privileges an ordinary user lacks; without it the limiter still works.
    sched_param parameters{};
    parameters.sched_priority = 1;
    (void)::pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &parameters);
}
} // namespace

CFrameLimiter::CFrameLimiter()
    : CFrameLimiter([this](uint32_t periodMs, std::stop_token stop)
                    { SleepOnConditionVariable(periodMs, stop); })
{
}

CFrameLimiter::CFrameLimiter(Sleeper sleeper) : m_Sleeper(std::move(sleeper)) {}

CFrameLimiter::~CFrameLimiter()
{
    Stop();
}

void CFrameLimiter::SleepOnConditionVariable(uint32_t periodMs, std::stop_token stop)
{
    std::unique_lock lock(m_SleepMutex);
    // The predicate is never true, so spurious wake-ups go back to sleep and only the timeout or a
    // stop request ends the wait.
    m_WakeUp.wait_for(lock, stop, std::chrono::milliseconds(periodMs), [] { return false; });
}

void CFrameLimiter::SetFrameLimit(uint32_t fps)
{
    // Whole milliseconds: 60 gives 16, about 62 frames a second. Limits above 1000 give 0 and
    // switch the limiter off, just as 0 does.
    const uint32_t periodMs = fps == 0 ? 0 : 1000 / fps;
    if (periodMs == 0)
    {
        Stop();
        return;
    }
    // Stored before Start because the new thread reads it at once; a running thread picks it up at
    // its next sleep.
    m_PeriodMs = periodMs;
    if (!m_Thread.joinable())
        Start();
}

void CFrameLimiter::WaitFrameEvent()
{
    if (m_PeriodMs.load() != 0)
        m_FrameEvent.Wait();
}

void CFrameLimiter::Start()
{
    // A stop source stays stopped once requested, so each start needs a fresh one before the
    // thread takes its token.
    m_StopSource = std::stop_source();
    m_Thread = mt::StartThread(FrameLimiterThread, this);
    if (!m_Thread.joinable())
    {
        m_PeriodMs = 0; // stay stopped, so the update step does not wait for a frame event forever
        return;
    }
    RaisePriority(m_Thread);
}

void CFrameLimiter::Stop()
{
    if (!m_Thread.joinable())
        return;
    m_StopSource.request_stop();
    m_PeriodMs = 0;
    m_Thread.join();
}

void CFrameLimiter::FrameLimiterThread(void* limiter)
{
    auto& self = *static_cast<CFrameLimiter*>(limiter);
    const std::stop_token stop = self.m_StopSource.get_token();
    while (!stop.stop_requested())
    {
        self.m_Sleeper(self.m_PeriodMs.load(), stop);
        if (!stop.stop_requested()) // a stop ends the frame without a signal
            self.m_FrameEvent.Set();
    }
}

namespace
{
CFrameLimiter& ProcessLimiter()
{
    static CFrameLimiter s_Limiter;
    return s_Limiter;
}
} // namespace

void SetFrameLimit(uint32_t fps)
{
    ProcessLimiter().SetFrameLimit(fps);
}

void WaitFrameEvent()
{
    ProcessLimiter().WaitFrameEvent();
}

} // namespace vx::core
