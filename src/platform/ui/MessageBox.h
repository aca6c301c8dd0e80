#pragma once

namespace vx::platform
{

// A modal message box with one OK button and no owner window. Shows nothing and writes caption and text to
// stderr instead when VX_NO_MESSAGEBOX=1, when SDL_VIDEODRIVER is "dummy" or "offscreen", off the main
// thread, or when SDL cannot show it; answers whether a box was shown. Allowed before SDL_Init.
bool ShowMessageBox(const char* caption, const char* text);

} // namespace vx::platform
