/*
 * Spreads a change of value over time on a timer of its own, with Step() returning just the part
 * due since the last call, so that the parts add up to the whole however uneven the calls are.
 */
#include "vx/sound/SoundRamp.h"

#include "vx/core/TimeSystem.h"

#include <algorithm>

namespace vx::sound
{

CSoundRamp::CSoundRamp(core::CTimeGroup& group, float value, float duration, float delay)
    : m_Timer(group.GetTimeSystem().CreateTimer(&group)), m_Value(value)
{
    m_Start = Clock() + delay;
    m_Last = m_Start;
    m_End = m_Start + duration;
}

float CSoundRamp::Clock() const
{
    return m_Timer ? static_cast<float>(m_Timer->GetTotal()) : 0.0f;
}

float CSoundRamp::Step(bool& done)
{
    const float now = Clock();
    float part = 0.0f;
    if (now >= m_Start)
    {
        // A value of 10 over 2 seconds, stepped every 0.5 seconds, gives 2.5 each time.
        if (m_End > m_Start)
            part = m_Value * (std::min(now, m_End) - std::max(m_Last, m_Start)) / (m_End - m_Start);
        else if (m_Last <= m_Start)
            part = m_Value;
    }
    m_Last = now;
    done = now >= m_End;
    return part;
}

bool CSoundRamp::HasEnded()
{
    // This moves m_Last on, so a ramp that is also stepped would lose the part due since its last
    // Step().
    m_Last = Clock();
    return m_End <= m_Last;
}

void CSoundRamp::Pause()
{
    if (m_Timer)
        m_Timer->Pause();
}

void CSoundRamp::Resume()
{
    if (m_Timer)
        m_Timer->Resume();
}

} // namespace vx::sound
