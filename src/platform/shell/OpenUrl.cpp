/*
 * Opens addresses through SDL unless a process-wide hook is set, in which case the hook's answer
 * is returned instead.
 */
#include "platform/shell/OpenUrl.h"

#include <SDL2/SDL.h>

#include <utility>

namespace vx::platform
{
namespace
{
OpenUrlHook s_Hook = nullptr;
} // namespace

bool OpenUrl(const char* url)
{
    if (s_Hook)
        return s_Hook(url);
    return SDL_OpenURL(url) == 0;
}

OpenUrlHook SetOpenUrlHook(OpenUrlHook hook)
{
    std::swap(hook, s_Hook);
    return hook;
}

} // namespace vx::platform
