#pragma once

namespace vx::platform
{

// Asks the desktop to open the address with its handler, such as the browser (SDL_OpenURL); false when it
// could not. Callers check the address first: the desktop opens whatever it is given.
bool OpenUrl(const char* url);

// Takes OpenUrl's place (tests); null gives the desktop back. Answers the hook it replaced.
using OpenUrlHook = bool (*)(const char* url);
OpenUrlHook SetOpenUrlHook(OpenUrlHook hook);

} // namespace vx::platform
