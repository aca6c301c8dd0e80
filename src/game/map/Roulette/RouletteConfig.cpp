/*
 * Looks up a named settings group below the application settings' "config" group, stopping with
 * null as soon as one step fails.
 */
#include "map/Roulette/RouletteConfig.h"

#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"

namespace game
{

const vx::core::CSettingsGroup* FindRouletteConfig(const vx::IdString& name)
{
    const vx::core::CSettingsGroup* const config =
        vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(vx::IdString("config"), false);
    return config ? config->FindChild(name, false) : nullptr;
}

} // namespace game
