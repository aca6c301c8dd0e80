#include "vx/gui/CursorManager.h"

namespace vx::gui
{

CCursorManager& CCursorManager::Instance()
{
    static CCursorManager s_Instance;
    return s_Instance;
}

void CCursorManager::ApplyCursor() {}

void CCursorManager::Draw(graphics::CRenderer& /*renderer*/) {}

} // namespace vx::gui
