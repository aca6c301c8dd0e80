#pragma once

#include "support/ManualClock.h"
#include "vx/core/TimeSystem.h"

#include <cstdint>

namespace vx::test
{

// A time system on a manual clock in the place of the process's one while it lives. Advance moves the
// clock and runs one frame step, so that the frame time stamp follows.
class CScopedTimeSystem
{
public:
    explicit CScopedTimeSystem(int64_t startMs = 1000)
        : m_Clock(startMs), m_Previous(core::CTimeSystem::ReplaceInstance(&m_Time))
    {
    }
    ~CScopedTimeSystem() { core::CTimeSystem::ReplaceInstance(m_Previous); }
    CScopedTimeSystem(const CScopedTimeSystem&) = delete;
    CScopedTimeSystem& operator=(const CScopedTimeSystem&) = delete;

    void Advance(int64_t ms)
    {
        m_Clock.Advance(ms);
        m_Time.Advance();
    }

    CManualClock& Clock() { return m_Clock; }
    core::CTimeSystem& Time() { return m_Time; }

private:
    CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    core::CTimeSystem* m_Previous;
};

} // namespace vx::test
