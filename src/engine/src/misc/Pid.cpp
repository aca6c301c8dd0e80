/*
 * Moves a two-dimensional value towards its target by PID control, with either one controller per
 * axis or a single one that runs the distance along a line. Step advances the controllers that
 * exist and drops each once it is done, so a null controller means nothing is left to move there.
 */
#include "vx/misc/Pid.h"

namespace vx::misc
{

namespace
{

// A copied vector needs controllers of its own; with shared ones, stepping the copy would also
// advance the original.
CPidVector2::Pid Clone(const CPidVector2::Pid& pid)
{
    return pid ? std::make_shared<CPid<float>>(*pid) : nullptr;
}

// One step of an axis: the output while running, the setpoint once arrived (and the PID is dropped).
void StepAxis(CPidVector2::Pid& pid, float& value)
{
    if (!pid)
        return;
    pid->Update(value);
    if (pid->IsDone())
    {
        value = pid->GetSetpoint();
        pid.reset();
    }
    else
        value = pid->GetOutput();
}

} // namespace

CPidVector2::CPidVector2(const CPidVector2& other)
    : m_Value(other.m_Value), m_Params(other.m_Params), m_LineStart(other.m_LineStart),
      m_LineDirection(other.m_LineDirection), m_LineDistance(other.m_LineDistance),
      m_LineMode(other.m_LineMode), m_XPid(Clone(other.m_XPid)), m_YPid(Clone(other.m_YPid)),
      m_LinePid(Clone(other.m_LinePid))
{
}

void CPidVector2::Step()
{
    StepAxis(m_XPid, m_Value.m_X);
    StepAxis(m_YPid, m_Value.m_Y);
    if (!m_LinePid)
        return;
    StepAxis(m_LinePid, m_LineDistance);
    // From start (1, 2) with direction (0, 1), a distance of 3 gives (1, 5).
    m_Value.m_X = m_LineStart.m_X + m_LineDirection.m_X * m_LineDistance;
    m_Value.m_Y = m_LineStart.m_Y + m_LineDirection.m_Y * m_LineDistance;
}

void CPidVector2::Stop()
{
    m_XPid.reset();
    m_YPid.reset();
    m_LinePid.reset();
}

SPidPoint CPidVector2::GetTarget() const
{
    if (m_LineMode)
    {
        if (!m_LinePid)
            return m_Value;
        const float distance = m_LinePid->GetSetpoint();
        return {m_LineStart.m_X + m_LineDirection.m_X * distance,
                m_LineStart.m_Y + m_LineDirection.m_Y * distance};
    }
    return {m_XPid ? m_XPid->GetSetpoint() : m_Value.m_X, m_YPid ? m_YPid->GetSetpoint() : m_Value.m_Y};
}

} // namespace vx::misc
