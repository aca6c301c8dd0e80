#pragma once

#include "vx/core/TimerHandle.h"

namespace vx::core
{
class CTimeGroup;
}

namespace vx::sound
{

// A change spread over time: a volume delta in percent points, a pan delta, or nothing (a timed stop). Its
// clock is a timer of the audio manager's time group, so it pauses with the group and on its own; copies
// clone the timer and go on from the same time. Times are ms.
class CSoundRamp
{
public:
    // The idle ramp: inactive, no timer.
    CSoundRamp() = default;
    // Begins `delay` ms from now and lasts `duration` ms.
    CSoundRamp(core::CTimeGroup& group, float value, float duration, float delay);

    bool IsActive() const { return m_Start != m_End; }
    // The part of the value that fell between the last step and the ramp's clock now; `done` once the clock
    // has reached the end. A ramp of no duration gives its whole value when its clock reaches the start.
    float Step(bool& done);
    // Notes the clock without taking a part; true once it has reached the end.
    bool HasEnded();

    void Pause();
    void Resume();

private:
    float Clock() const;

    core::CTimerHandle m_Timer;
    float m_Start = 0.0f;
    float m_End = 0.0f;
    float m_Last = 0.0f;
    float m_Value = 0.0f;
};

} // namespace vx::sound
