/*
 * Offers one shared clock that counts milliseconds on the monotonic clock, so setting the system
 * time does not make it jump.
 */
#include "vx/misc/SystemClock.h"

#include <ctime>

namespace vx::misc
{

const CSystemClock& CSystemClock::Instance()
{
    static const CSystemClock s_Clock;
    return s_Clock;
}

int64_t CSystemClock::NowMs() const
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace vx::misc
