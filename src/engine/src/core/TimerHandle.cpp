/*
 * Makes a handle responsible for one timer. Copying creates a second timer in the same group with
 * the same total, pause count and speed; moving hands the pointer over and leaves the source
 * empty.
 */
#include "vx/core/TimerHandle.h"

#include "vx/core/TimeSystem.h"

#include <utility>

namespace vx::core
{

CTimerHandle::CTimerHandle(const CTimerHandle& other) : m_Timer(Clone(other.m_Timer)) {}

CTimerHandle::CTimerHandle(CTimerHandle&& other) noexcept : m_Timer(std::exchange(other.m_Timer, nullptr)) {}

CTimerHandle& CTimerHandle::operator=(const CTimerHandle& other)
{
    Reset(Clone(other.m_Timer)); // clone first: self-assignment must not copy a destroyed timer
    return *this;
}

CTimerHandle& CTimerHandle::operator=(CTimerHandle&& other) noexcept
{
    if (this != &other)
        Reset(std::exchange(other.m_Timer, nullptr));
    return *this;
}

void CTimerHandle::Reset(CTimer* timer)
{
    // The new pointer is stored before the old timer is destroyed, and resetting to the timer
    // already held destroys nothing.
    CTimer* const previous = std::exchange(m_Timer, timer);
    if (previous && previous != timer)
        previous->GetTimeSystem().DestroyTimer(previous);
}

CTimer* CTimerHandle::Clone(const CTimer* timer)
{
    if (!timer)
        return nullptr;
    CTimer* const clone = timer->GetTimeSystem().CreateTimer(&timer->GetGroup());
    clone->TakeSettingsOf(*timer);
    return clone;
}

} // namespace vx::core
