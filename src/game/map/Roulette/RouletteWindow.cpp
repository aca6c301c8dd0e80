#include "map/Roulette/RouletteWindow.h"

#include "vx/misc/Log.h"

namespace game
{

void CRouletteWindow::Open(vx::gui::CWindow& /*parent*/, bool darkenParent)
{
    VX_LOG("game", vx::misc::LogInfo, "No roulette window yet (darkening its parent: %s)",
           darkenParent ? "yes" : "no");
}

} // namespace game
