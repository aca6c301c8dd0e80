/*
 * Detaches the window when the widget with the stored id reports a press; other events are
 * ignored.
 */
#include "Common/UI/CloseOnPressWindow.h"

#include "vx/gui/PushBehaviour.h"
#include "vx/gui/Widget.h"

namespace game
{

void CCloseOnPressWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (IsPressOf(name, sender, m_CloseButtonId))
        SetFlags(FlagDetached);
}

bool CCloseOnPressWindow::IsPressOf(std::string_view name, const vx::gui::CWidget* sender, const vx::IdString& id)
{
    // The null test keeps GetId off a missing sender.
    return name == vx::gui::CPushBehaviour::EventPressed && sender && sender->GetId().Equals(id);
}

} // namespace game
