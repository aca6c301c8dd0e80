/*
 * Moves a scene object from start to end in the action's duration, adding a sideways offset that
 * depends on the distance covered rather than on the time. The constructor prepares the line's
 * unit direction and its perpendicular, Update combines the two, and Place writes the result as
 * long as the watched object exists.
 */
#include "actions/SinusMoveAction.h"

#include "Core/RunningLevel.h"
#include "Misc/GameMath.h"

#include "qe/objects/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{

constexpr int kDefaultAmplitude = 40;
constexpr int kDefaultPeriod = 500;
constexpr uint32_t kDefaultDuration = 500;

// -0.25 .. 0.25 over one period: up from 0 to a quarter, down to minus a quarter at three quarters, back
// to 0.
float Swing(float phase)
{
    // The falling middle part: a phase of 0.4 gives 0.1, 0.5 gives 0 and 0.6 gives -0.1. It meets
    // the rising parts at 0.25 and -0.25, so the swing has no jump.
    if (phase > 0.25f && phase < 0.75f)
        return 0.5f - phase;
    if (phase >= 0.75f)
        return phase - 1.0f;
    return phase;
}

} // namespace

CSinusMoveAction::CSinusMoveAction(qe::CSceneObject& object, const vx::core::CVector2& end)
    : CSinusMoveAction(object, object.GetPosition(), end, kDefaultAmplitude, kDefaultPeriod, kDefaultDuration)
{
}

CSinusMoveAction::CSinusMoveAction(qe::CSceneObject& object, const vx::core::CVector2& start,
                                   const vx::core::CVector2& end, int amplitude, int period, uint32_t duration)
    : CAction(std::max<uint32_t>(duration, 1), IRunningLevel::RunningLevelClock()), m_Object(object),
      m_Start(start), m_End(end), m_Amplitude(static_cast<float>(amplitude)), m_Period(period)
{
    const SDirection line = DirectionTo(start, end);
    m_Length = line.m_Length;
    // With start equal to end there is no direction to derive, and the test avoids dividing by
    // zero.
    if (m_Length > 0.0f)
    {
        m_Direction = {line.m_Delta.X / m_Length, line.m_Delta.Y / m_Length};
        m_Perpendicular = {-m_Direction.Y, m_Direction.X};
    }
}

void CSinusMoveAction::Place(const vx::core::CVector2& point)
{
    if (qe::CSceneObject* const object = m_Object.Get())
        object->SetPosition(point.X, point.Y);
}

void CSinusMoveAction::Start(int32_t time)
{
    CAction::Start(time);
    if (qe::CSceneObject* const object = m_Object.Get())
        object->m_Flags &= static_cast<uint16_t>(~qe::CSceneObject::FlagHidden);
    Place(m_Start);
}

void CSinusMoveAction::Update()
{
    int32_t elapsed = 0;
    if (!Step(elapsed) || elapsed == 0)
        return;
    // The distance covered, in whole units.
    const float covered =
        std::trunc(static_cast<float>(elapsed) / static_cast<float>(m_Duration) * m_Length);
    const vx::core::CVector2 base{m_Start.X + m_Direction.X * covered, m_Start.Y + m_Direction.Y * covered};
    const float period = static_cast<float>(m_Period);
    // The factor 4 stretches the quarter to the full amplitude: with amplitude 40 and period 500,
    // 125 units covered give 0.25 * 4 * 40 = 40, and 375 give -40. The period test also keeps zero
    // out of the division.
    const float offset = m_Period > 0 ? m_Amplitude * Swing(std::fmod(covered, period) / period) * 4.0f : 0.0f;
    Place({base.X + m_Perpendicular.X * offset, base.Y + m_Perpendicular.Y * offset});
}

void CSinusMoveAction::ApplyFinalState()
{
    // The swing need not be at 0 when the line ends: 625 units with a period of 500 would leave
    // the full offset, so the end point is set directly.
    Place(m_End);
}

} // namespace game
