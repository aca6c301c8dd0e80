#include "platform/ui/MessageBox.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vx::platform
{
namespace
{
// Static initialisation runs on the main thread.
const std::thread::id s_MainThread = std::this_thread::get_id();

bool EnvEquals(const char* name, const char* value)
{
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}

// A box under a headless driver, or from a worker thread, would block forever or fail.
bool MayShowBox()
{
    return !EnvEquals("VX_NO_MESSAGEBOX", "1") && !EnvEquals("SDL_VIDEODRIVER", "dummy") &&
           !EnvEquals("SDL_VIDEODRIVER", "offscreen") && std::this_thread::get_id() == s_MainThread;
}
} // namespace

bool ShowMessageBox(const char* caption, const char* text)
{
    if (MayShowBox() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0)
        return true;
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return false;
}

} // namespace vx::platform
