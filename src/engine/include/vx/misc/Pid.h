#pragma once

#include "vx/misc/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace vx::misc
{

// The gains and limits of a PID controller, copied by value.
struct CPidParams
{
    float m_Kp = 0.0f;
    float m_Ki = 0.0f;    // per millisecond
    float m_Kd = 0.0f;    // times milliseconds
    float m_Error = 0.0f; // a step whose absolute error is at most this arrives
    float m_Min = 0.0f;   // the output is limited only when either limit is non-zero
    float m_Max = 0.0f;
    int32_t m_MaxStep = 0; // largest time step in ms; 0 or less: no cap
};

// A PID controller on a clock of its own: its time starts at 0 when it is made. The integral starts at the
// initial value, so the output is an absolute value, not a correction. Copies carry on independently.
template <typename T> class CPid
{
public:
    CPid(const CPidParams& params, T setpoint, T initial, const IClock& clock)
        : m_Params(params), m_Clock(clock), m_Start(clock.NowMs()), m_Setpoint(setpoint), m_Output(initial),
          m_Integral(initial)
    {
    }

    void SetTarget(T setpoint)
    {
        m_Setpoint = setpoint;
        m_Done = false;
    }

    // One step towards the setpoint from the measured value; a step within the same millisecond does nothing.
    void Update(T measured)
    {
        const int64_t now = m_Clock.NowMs() - m_Start;
        int64_t delta = now - m_LastTime;
        if (delta == 0)
            return;
        if (m_Params.m_MaxStep > 0 && delta > m_Params.m_MaxStep)
            delta = m_Params.m_MaxStep;
        const T step = static_cast<T>(delta);
        const T error = m_Setpoint - measured;
        m_LastTime = now;

        const T integral = m_Integral + m_Params.m_Ki * step * error;
        // The derivative acts on the error: a new setpoint kicks it.
        m_Output = m_Params.m_Kp * error + integral + (error - m_PreviousError) * (m_Params.m_Kd / step);
        if (m_Params.m_Min != 0 || m_Params.m_Max != 0)
        {
            const T low = std::min<T>(m_Params.m_Min, m_Params.m_Max);
            const T high = std::max<T>(m_Params.m_Min, m_Params.m_Max);
            m_Output = std::clamp(m_Output, low, high);
        }
        m_Integral = integral; // never limited
        m_PreviousError = error;
        m_Done = std::abs(error) <= m_Params.m_Error;
    }

    T GetSetpoint() const { return m_Setpoint; }
    T GetOutput() const { return m_Output; }
    bool IsDone() const { return m_Done; }

private:
    CPidParams m_Params;
    const IClock& m_Clock;
    int64_t m_Start;
    T m_Setpoint;
    T m_Output;
    T m_PreviousError{};
    T m_Integral;
    int64_t m_LastTime = 0;
    bool m_Done = false;
};

struct SPidPoint
{
    float m_X = 0.0f;
    float m_Y = 0.0f;

    bool operator==(const SPidPoint&) const = default;
};

// A point that running PIDs move towards a target, per axis or along a straight line. Idle while it has no
// PID; copies clone the running PIDs.
class CPidVector2
{
public:
    using Pid = std::shared_ptr<CPid<float>>;

    CPidVector2(float x, float y) : m_Value{x, y} {}
    CPidVector2(const CPidVector2& other);
    CPidVector2& operator=(const CPidVector2&) = delete;

    // Advances the x, y and line PIDs in that order; an arrived PID leaves its setpoint and is dropped.
    void Step();
    // Drops every PID; the value stays where it is.
    void Stop();
    bool IsIdle() const { return !m_XPid && !m_YPid && !m_LinePid; }
    // Where the value is heading.
    SPidPoint GetTarget() const;

    SPidPoint m_Value;
    CPidParams m_Params; // gains for PIDs started on this value
    SPidPoint m_LineStart;
    SPidPoint m_LineDirection{0.70710677f, 0.70710677f}; // unit length
    float m_LineDistance = 0.0f;
    bool m_LineMode = false; // the target comes from the line PID
    Pid m_XPid;
    Pid m_YPid;
    Pid m_LinePid;
};

} // namespace vx::misc
