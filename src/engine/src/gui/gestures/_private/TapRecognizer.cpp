/*
 * Decides whether a touch was short and still enough to count as a tap. The begin handler stores
 * the start points and time, a move can fail the attempt early, and the end handler makes the
 * final decision. State changes made here go to the delegate, which then gets OnTapped on success.
 */
#include "vx/gui/gestures/_private/TapRecognizer.h"

#include <cstdint>
#include <limits>

namespace vx::gui::gestures::_private
{
namespace
{

int64_t DistanceSq(const core::CPoint& a, const core::CPoint& b)
{
    // Widened before subtracting and squaring: a difference of 50000 squares to 2500000000, beyond
    // a signed 32-bit integer.
    const int64_t dx = static_cast<int64_t>(a.m_X) - b.m_X;
    const int64_t dy = static_cast<int64_t>(a.m_Y) - b.m_Y;
    return dx * dx + dy * dy;
}

} // namespace

bool CTapRecognizer::MovedTooFar(const Points& points) const
{
    for (const core::CPoint& point : points)
    {
        if (m_StartPoints.empty())
            continue;
        // Each point is compared with its nearest start, so the order of the points does not
        // matter. With starts (0,0) and (100,0), a point at (98,0) gives 4.
        int64_t nearest = std::numeric_limits<int64_t>::max();
        for (const core::CPoint& start : m_StartPoints)
            nearest = std::min(nearest, DistanceSq(start, point));
        if (nearest > m_MaxDistanceSq)
            return true;
    }
    return false;
}

bool CTapRecognizer::TooLate(int32_t time) const
{
    // A touch lasting exactly m_MaxDuration still passes.
    return ElapsedMs(m_StartTime, time) > static_cast<uint32_t>(m_MaxDuration);
}

void CTapRecognizer::ChangeState(int32_t state)
{
    m_TapState = state;
    m_Delegate->OnStateChanged(*this);
}

void CTapRecognizer::TouchesBegan(const Points& points, int32_t time)
{
    m_StartPoints.assign(points.begin(), points.end());
    m_StartTime = time;
    ChangeState(CBaseGestureRecognizer::StateBegan);
}

void CTapRecognizer::TouchesMoved(const Points& points, int32_t time)
{
    if (m_TapState == CBaseGestureRecognizer::StateBegan && (TooLate(time) || MovedTooFar(points)))
        ChangeState(CBaseGestureRecognizer::StateFailed);
}

void CTapRecognizer::TouchesEnded(const Points& points, int32_t time)
{
    const bool fails = TooLate(time) || points.empty() || MovedTooFar(points);
    ChangeState(fails ? CBaseGestureRecognizer::StateFailed : CBaseGestureRecognizer::StateRecognized);
    // The delegate has already run inside ChangeState, so the state is read afresh. The reported
    // position is where the touch started, not where it was lifted.
    if (m_TapState == CBaseGestureRecognizer::StateRecognized && !m_StartPoints.empty())
        m_Delegate->OnTapped(*this, m_StartPoints.front(), time);
}

void CTapRecognizer::Reset()
{
    m_StartTime = -1;
    m_StartPoints.clear();
}

} // namespace vx::gui::gestures::_private
