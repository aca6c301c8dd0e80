#include "vx/core/TimeCounter.h"

#include "vx/misc/FloatToInt.h"

#include <limits>

namespace vx::core
{

void CTimeCounter::Pause()
{
    // Saturates rather than wrapping to 0, which would resume.
    if (m_PauseCount < std::numeric_limits<uint8_t>::max())
        ++m_PauseCount;
}

void CTimeCounter::Resume()
{
    if (m_PauseCount > 0)
        --m_PauseCount;
}

int32_t CTimeCounter::Advance(int32_t parentDeltaMs)
{
    // A long delta at speed 1 rounds up to 2^31 as a float: held to the int32 range.
    const int32_t delta =
        IsPaused() ? 0 : misc::SaturateToInt32(static_cast<float>(parentDeltaMs) * m_Speed, 0);
    // Totals wrap around like the 32-bit millisecond counts they are.
    m_Total = static_cast<int32_t>(static_cast<uint32_t>(m_Total) + static_cast<uint32_t>(delta));
    m_LastDelta = delta;
    return delta;
}

void CTimeCounter::TakeSettingsOf(const CTimeCounter& other)
{
    m_Total = other.m_Total;
    m_PauseCount = other.m_PauseCount;
    m_Speed = other.m_Speed;
}

} // namespace vx::core
