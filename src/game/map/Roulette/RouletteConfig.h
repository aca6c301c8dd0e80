#pragma once

#include "vx/misc/String.h"

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// The child of that name in the game configuration's group "config"; null when either is missing.
const vx::core::CSettingsGroup* FindRouletteConfig(const vx::IdString& name);

} // namespace game
