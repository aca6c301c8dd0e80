/*
 * Turns a one-point contact into a stream of drag reports, each with the latest point, a speed and
 * a phase number. The touch handlers set the state, Follow refreshes point and speed, and Report
 * runs last so that the sink sees the current event. A new contact is accepted only in
 * StatePossible, so Reset must run between two drags.
 */
#include "vx/gui/gestures/DragGestureRecognizer.h"

#include "vx/gui/gestures/GestureSink.h"

#include <cmath>

namespace vx::gui::gestures
{
namespace
{

// Doubles: a contact may travel far, and its rest may last long enough to overflow 32-bit squares.
double DistanceSq(const core::CPoint& a, const core::CPoint& b)
{
    const double dx = static_cast<double>(a.m_X) - b.m_X;
    const double dy = static_cast<double>(a.m_Y) - b.m_Y;
    return dx * dx + dy * dy;
}

// Possible and failed states both map to 0, so the sink sees a broken drag as phase 0.
int ReportedState(int32_t state)
{
    switch (state)
    {
    case CBaseGestureRecognizer::StateBegan:
        return 1;
    case CBaseGestureRecognizer::StateEnded:
        return 3;
    case CBaseGestureRecognizer::StateChanged:
    case CBaseGestureRecognizer::StateRecognized:
        return 2;
    default:
        return 0;
    }
}

} // namespace

CDragGestureRecognizer::CDragGestureRecognizer() : CBaseGestureRecognizer("CDragGestureRecognizer", GestureCode) {}

void CDragGestureRecognizer::TouchesBegan(const Points& points, int32_t time)
{
    // A second begin during a drag fails it here without a report.
    if (points.size() != 1 || m_State != StatePossible)
    {
        m_State = StateFailed;
        return;
    }
    m_StartPoint = m_LastPoint = points.front();
    m_LastTime = time;
    m_Speed = 0.0f;
    m_State = StateBegan;
    Report();
}

void CDragGestureRecognizer::Follow(const core::CPoint& point, int32_t time)
{
    // Equal timestamps would divide by zero, so the previous speed stays. Otherwise a step from
    // (0,0) to (30,40) in 10 ms gives 50 / 10 = 5.
    if (time != m_LastTime)
    {
        const double elapsed = ElapsedMs(m_LastTime, time);
        m_Speed = static_cast<float>(std::sqrt(DistanceSq(m_LastPoint, point)) / elapsed);
    }
    m_LastPoint = point;
    m_LastTime = time;
}

void CDragGestureRecognizer::TouchesMoved(const Points& points, int32_t time)
{
    if (points.size() != 1)
    {
        m_State = StateFailed;
    }
    else
    {
        const core::CPoint& point = points.front();
        // Distance is measured from the start point, so slow drift adds up until it passes the
        // threshold.
        if (m_State == StateBegan && DistanceSq(m_StartPoint, point) > m_ThresholdSq)
            m_State = StateRecognized;
        Follow(point, time);
    }
    if (m_State != StatePossible && m_State != StateBegan)
        Report();
}

void CDragGestureRecognizer::TouchesEnded(const Points& points, int32_t time)
{
    // The old state decides whether to report, because m_State is overwritten below. A contact
    // that began but never passed the threshold still gets its closing report.
    const int32_t previous = m_State;
    if (points.size() != 1)
    {
        m_State = StateFailed;
    }
    else
    {
        m_State = StateEnded;
        Follow(points.front(), time);
    }
    if (previous != StatePossible)
        Report();
}

void CDragGestureRecognizer::Reset()
{
    m_State = StatePossible;
    m_StartPoint = m_LastPoint = {};
    m_LastTime = 0;
    m_Speed = 0.0f;
}

void CDragGestureRecognizer::Report()
{
    if (m_Sink)
        m_Sink->OnDrag(m_LastPoint, m_Speed, ReportedState(m_State));
}

} // namespace vx::gui::gestures
