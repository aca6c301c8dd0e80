/*
 * Tells whether debug rendering is on: an override wins, otherwise the setting is read once and
 * kept. Setting an override returns the previous one, so a caller can put it back.
 */
#include "vx/gui/DebugRender.h"

#include "vx/fs/ApplicationInfo.h"

#include <utility>

namespace vx::gui
{
namespace
{

std::optional<bool> s_Override;

bool ReadDebugRender()
{
    const core::CSettingsGroup* settings =
        fs::CApplicationInfo::Instance().GetSettings().FindChild(IdString("settings"), false);
    return settings && settings->GetString(IdString("debug_render")) == "true";
}

} // namespace

bool IsDebugRenderOn()
{
    if (s_Override)
        return *s_Override;
    static const bool s_On = ReadDebugRender();
    return s_On;
}

std::optional<bool> OverrideDebugRender(std::optional<bool> on)
{
    return std::exchange(s_Override, on);
}

} // namespace vx::gui
