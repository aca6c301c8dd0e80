#pragma once

#include <optional>

namespace vx::gui
{

// Whether widgets draw their outlines: "debug_render" of group "settings" of the application settings is
// "true". Read once, at the first call.
bool IsDebugRenderOn();
// An answer in place of the settings' (nullopt gives the settings' back); answers the one it replaced.
std::optional<bool> OverrideDebugRender(std::optional<bool> on);

} // namespace vx::gui
