#pragma once

#include "vx/misc/PathString.h"

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// The group "settings" of "game.xml" in the application information; an empty group when it has none.
const vx::core::CSettingsGroup& GetGameSettings();

// "!langs/<language>" of the working folder, the language from "settings" (no part when it is empty):
// the files of the chosen language.
vx::CPathString GetLanguageFolder();

} // namespace game
