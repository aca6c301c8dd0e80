/*
 * Places a widget on a circle by the time elapsed since the start. The constructor works out the
 * speed and both end points; Start shows the widget at the first, Update moves it along the arc
 * and ApplyFinalState sets it on the second.
 */
#include "actions/CircleAction.h"

#include "Core/RunningLevel.h"

#include "vx/gui/Widget.h"

#include <algorithm>
#include <cmath>

namespace game
{

// The minimum of 1 ms keeps the speed's division valid: 0 to 2 radians in 1000 ms gives 0.002 per
// ms. PointAt reads the centre and radius, so both must be declared before the points.
CCircleAction::CCircleAction(vx::gui::CWidget& widget, const vx::core::CVector2& centre, float startAngle,
                             float endAngle, uint32_t duration, int radius)
    : CAction(std::max<uint32_t>(duration, 1), IRunningLevel::RunningLevelClock()), m_Widget(&widget),
      m_Centre(centre), m_Radius(static_cast<float>(radius)), m_StartAngle(startAngle),
      m_AngularSpeed((endAngle - startAngle) / static_cast<float>(m_Duration)), m_StartPoint(PointAt(startAngle)),
      m_EndPoint(PointAt(endAngle)), m_Current(m_StartPoint)
{
}

vx::core::CVector2 CCircleAction::PointAt(float angle) const
{
    return {m_Centre.X + m_Radius * std::cos(angle), m_Centre.Y + m_Radius * std::sin(angle)};
}

void CCircleAction::Start(int32_t time)
{
    CAction::Start(time);
    m_Widget->ClearFlags(vx::gui::CBaseWidget::FlagHidden);
    m_Current = m_StartPoint;
    m_Widget->SetPosition(m_Current);
}

void CCircleAction::Update()
{
    int32_t elapsed = 0;
    if (!Step(elapsed) || elapsed == 0)
        return;
    // Reckoned from the start angle with the whole elapsed time, so rounding errors do not add up
    // over the updates.
    m_Current = PointAt(m_StartAngle + m_AngularSpeed * static_cast<float>(elapsed));
    m_Widget->SetPosition(m_Current);
}

void CCircleAction::ApplyFinalState()
{
    m_Current = m_EndPoint;
    m_Widget->SetPosition(m_Current);
}

} // namespace game
