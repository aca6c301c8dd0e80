#include "Game/levels/LevelInfo.h"

#include "vx/core/SettingsGroup.h"

namespace game
{

void CLevelInfo::Load(const vx::core::CSettingsGroup& level)
{
    m_Name = level.GetString(vx::IdString("Name"));
}

} // namespace game
