/*
 * Gives the size to lay windows out on, with a fallback while no GUI host exists.
 */
#include "Misc/GameScreen.h"

#include "vx/gui/GuiHost.h"

namespace game
{

vx::core::CVector2 CGameScreen::GetScreenSize()
{
    const vx::gui::IGuiHost* host = vx::gui::GetGuiHost();
    return host ? host->GetVirtualScreenSize() : GetDesignSize();
}

} // namespace game
