#pragma once

#include "qe/actions/Action.h"
#include "vx/core/Vector2.h"
#include "vx/misc/Ptr.h"

namespace vx::gui
{
class CWidget;
}

namespace game
{

// Moves a widget along an arc of a circle from one angle to another at an even angular speed, on the running
// level's clock. The widget is held and shown when the action starts.
class CCircleAction : public qe::actions::CAction
{
public:
    // Angles in radians; a duration of 0 ms becomes 1.
    CCircleAction(vx::gui::CWidget& widget, const vx::core::CVector2& centre, float startAngle, float endAngle,
                  uint32_t duration, int radius);

    void Start(int32_t time) override;
    void Update() override;
    void ApplyFinalState() override;

    const vx::core::CVector2& GetCurrent() const { return m_Current; }

private:
    vx::core::CVector2 PointAt(float angle) const;

    vx::misc::CPtr<vx::gui::CWidget> m_Widget;
    vx::core::CVector2 m_Centre;
    float m_Radius;
    float m_StartAngle;
    float m_AngularSpeed; // radians per ms
    vx::core::CVector2 m_StartPoint;
    vx::core::CVector2 m_EndPoint;
    vx::core::CVector2 m_Current;
};

} // namespace game
