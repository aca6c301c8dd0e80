/*
 * Finds the "settings" group in the application information and builds the language folder's path
 * from it.
 */
#include "Misc/GameSettings.h"

#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/TextConversion.h"

namespace game
{

const vx::core::CSettingsGroup& GetGameSettings()
{
    const vx::core::CSettingsGroup* found =
        vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(vx::IdString("settings"), false);
    // The shared empty group spares callers a null test; GetLanguageFolder reads its attribute
    // straight from the result.
    return found ? *found : vx::core::g_EmptySettingsGroup;
}

vx::CPathString GetLanguageFolder()
{
    const std::string& language = GetGameSettings().GetString(vx::IdString("language"));
    return vx::CPathString(u"!langs").Join(vx::misc::Utf8ToWide(language));
}

} // namespace game
