#pragma once

#include "qe/actions/Action.h"
#include "vx/core/Vector2.h"
#include "vx/misc/WatchPtr.h"

namespace qe
{
class CSceneObject;
}

namespace game
{

// Moves a scene object along a straight line while it swings sideways: the offset from the line runs as a
// triangle wave between +amplitude and -amplitude, once per period of distance covered. Timed by the running
// level's clock; the object is watched, shown when the action starts, and an object that goes ends the move.
class CSinusMoveAction : public qe::actions::CAction
{
public:
    // From the object's position over 500 ms, swinging 40 units every 500 units.
    CSinusMoveAction(qe::CSceneObject& object, const vx::core::CVector2& end);
    // A duration of 0 ms becomes 1; a period of 0 or less gives a straight move.
    CSinusMoveAction(qe::CSceneObject& object, const vx::core::CVector2& start, const vx::core::CVector2& end,
                     int amplitude, int period, uint32_t duration);

    void Start(int32_t time) override;
    void Update() override;
    void ApplyFinalState() override;
    bool IsTargetGone() const override { return m_Object.IsGone(); }

    // Units per ms along the line.
    float GetSpeed() const { return m_Length / static_cast<float>(m_Duration); }

private:
    void Place(const vx::core::CVector2& point);

    vx::misc::CWatchPtr<qe::CSceneObject> m_Object;
    vx::core::CVector2 m_Start;
    vx::core::CVector2 m_End;
    vx::core::CVector2 m_Direction;     // unit, (0, 0) for a line of length 0
    vx::core::CVector2 m_Perpendicular; // the direction turned a quarter
    float m_Length;
    float m_Amplitude;
    int m_Period;
};

} // namespace game
