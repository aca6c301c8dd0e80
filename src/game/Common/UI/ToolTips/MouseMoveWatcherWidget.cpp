/*
 * Watches the pointer over a target widget and turns raw mouse events into enter, leave and
 * release callbacks. The mouse-move bit of the event mask doubles as the "pointer is inside"
 * state: entering sets it, leaving or a release over the target clears it.
 */
#include "Common/UI/ToolTips/MouseMoveWatcherWidget.h"

#include "vx/misc/FloatToInt.h"

namespace game
{

CMouseMoveWatcherWidget::CMouseMoveWatcherWidget(vx::gui::CWidget* target) : m_Target(target)
{
    if (!target)
        return;
    const vx::core::CVector2& size = target->GetSize();
    SetSize(size.X, size.Y);
    m_Anchors = AnchorAll;
    target->AddChild(vx::misc::CPtr<vx::gui::CWidget>(this));
    SetPosition(0.0f, 0.0f);
}

bool CMouseMoveWatcherWidget::HitTestPoint(const Point& point) const
{
    if (!m_HitTest)
        return m_Target && m_Target->HitTest(point);
    // The point is relative to the watcher, so its absolute position is added to get the screen
    // point that m_HitTest expects.
    const vx::core::CVector2 origin = GetAbsolutePosition(true);
    return m_HitTest({vx::misc::SaturateToInt32(static_cast<float>(point.m_X) + origin.X, 0),
                      vx::misc::SaturateToInt32(static_cast<float>(point.m_Y) + origin.Y, 0)});
}

bool CMouseMoveWatcherWidget::OnMouseMove(const Point& point, uint32_t /*modifiers*/, bool listener)
{
    if (!m_Target || (!m_OnEnter && !m_OnLeave))
        return false;
    const bool inside = HitTestPoint(point);
    if (listener)
    {
        if (!inside)
        {
            // Cleared before the callback, so that the watcher already counts as outside while
            // m_OnLeave runs.
            m_EventMask &= ~EventMouseMove;
            if (m_OnLeave)
                m_OnLeave(point);
        }
    }
    else if (inside && !IsInside())
    {
        // From here every move is heard, so the watcher sees the pointer leave.
        m_EventMask |= EventMouseMove;
        if (m_OnEnter)
            m_OnEnter(point);
    }
    // The move is reported as not taken, so watching does not claim it from other widgets.
    return false;
}

bool CMouseMoveWatcherWidget::OnMouseUp(const Point& point, int /*button*/, uint32_t /*modifiers*/, bool /*listener*/)
{
    if (m_Target && m_OnMouseUp && HitTestPoint(point))
    {
        m_EventMask &= ~EventMouseMove;
        m_OnMouseUp(point);
    }
    return false;
}

void CMouseMoveWatcherWidget::OnUpdate()
{
    CLayoutWidget::OnUpdate();
    // The target is a plain pointer; once it is null, the mouse handlers do nothing.
    if (m_Target && (m_Target->m_Flags & FlagDetached))
        m_Target = nullptr;
}

} // namespace game
