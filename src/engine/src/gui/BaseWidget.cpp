#include "vx/gui/BaseWidget.h"

#include "vx/gui/Widget.h"

#include <algorithm>

namespace vx::gui
{
namespace
{

int RoundHalfAwayFromZero(float value)
{
    return static_cast<int>(value < 0.0f ? value - 0.5f : value + 0.5f);
}

} // namespace

CBaseWidget::CBaseWidget() = default;

CBaseWidget::~CBaseWidget() = default;

// The hit-tested and listener passes below a widget belong to the widget kinds; a bare widget takes
// nothing.
bool CBaseWidget::OnChar(uint16_t, uint32_t, uint32_t, bool)
{
    return false;
}
bool CBaseWidget::OnKeyDown(uint32_t, uint32_t, uint32_t, bool)
{
    return false;
}
bool CBaseWidget::OnKeyUp(uint32_t, uint32_t, uint32_t, bool)
{
    return false;
}
bool CBaseWidget::OnMouseMove(const Point&, uint32_t, bool)
{
    return false;
}
bool CBaseWidget::OnMouseDown(const Point&, int, uint32_t, bool)
{
    return false;
}
bool CBaseWidget::OnMouseUp(const Point&, int, uint32_t, bool)
{
    return false;
}
bool CBaseWidget::OnDoubleClick(const Point&, uint32_t, bool)
{
    return false;
}
bool CBaseWidget::OnMouseWheel(const Point&, int, uint32_t, bool)
{
    return false;
}
bool CBaseWidget::OnTap(const Point&, bool)
{
    return false;
}
bool CBaseWidget::OnPointGesture(const Point&, bool)
{
    return false;
}
bool CBaseWidget::OnPointValueGestureA(const Point&, int32_t, bool)
{
    return false;
}
bool CBaseWidget::OnPointValueGestureB(const Point&, int32_t, bool)
{
    return false;
}
bool CBaseWidget::OnPinch(const Point&, float, float, int, bool)
{
    return false;
}
bool CBaseWidget::OnPointPairGesture(const Point&, float, float, int, bool)
{
    return false;
}
bool CBaseWidget::OnDrag(const Point&, float, int, bool)
{
    return false;
}

void CBaseWidget::Update()
{
    std::erase_if(m_Children,
                  [](const vx::misc::CPtr<CWidget>& child) { return (child->m_Flags & FlagDetached) != 0; });
    // A child's update may change this list; it updates the children as they were.
    const std::vector<vx::misc::CPtr<CWidget>> children = m_Children;
    for (const vx::misc::CPtr<CWidget>& child : children)
        child->Update();
    if (!(m_Flags & FlagDisabled))
        OnUpdate();
}

CBaseWidget::Point CBaseWidget::ToLocal(const Point& point) const
{
    const float dx = static_cast<float>(point.m_X) - m_Position.X;
    const float dy = static_cast<float>(point.m_Y) - m_Position.Y;
    core::CMatrix3 inverse;
    m_Transform.Inverse(inverse);
    float x = 0.0f;
    float y = 0.0f;
    inverse.TransformPoint(dx, dy, x, y);
    return {RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)};
}

} // namespace vx::gui
