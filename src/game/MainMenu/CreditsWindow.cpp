#include "MainMenu/CreditsWindow.h"

#include "vx/gui/Window.h"
#include "vx/misc/Log.h"

namespace game
{

void CCreditsWindow::Open(vx::gui::CWindow& parent)
{
    VX_LOG("game", vx::misc::LogInfo, "Credits window: not built yet, nothing opens over '%s'",
           parent.GetId().CStr());
}

} // namespace game
