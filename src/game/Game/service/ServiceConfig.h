#pragma once

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// The element of the name in the game configuration group "config"; null, after the assertion "tag", when
// there is none.
const vx::core::CSettingsGroup* FindServiceConfig(const char* name);

// The upgrade level the current profile's shop has bought of the service ("car", "airplane"), 0 for none.
int ShopServiceLevel(const char* service);

} // namespace game
