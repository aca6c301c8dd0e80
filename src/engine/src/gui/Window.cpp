#include "vx/gui/Window.h"

namespace vx::gui
{

core::CVector2 CWindow::GetAbsolutePosition(bool acrossWindows) const
{
    if (!acrossWindows)
        return {};
    if (!m_ParentWindow)
        return m_Position;
    const core::CVector2 parent = m_ParentWindow->GetAbsolutePosition(true);
    return {parent.X + m_Position.X, parent.Y + m_Position.Y};
}

} // namespace vx::gui
