/*
 * Wraps SDL's video subsystem and queries display 0, converting SDL's modes and rectangles to the
 * shell's own types. InitVideo has to succeed before the queries can give answers, and QuitVideo
 * balances it.
 */
#include "platform/shell/SdlDisplay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <tuple>

namespace vx::platform
{
namespace
{

CDisplayMode FromSdl(const SDL_DisplayMode& mode)
{
    // 24 is enough because SDL reports formats with an unused fourth byte, such as RGB888, as 24
    // bits.
    return {mode.w, mode.h, SDL_BITSPERPIXEL(mode.format) >= 24};
}

} // namespace

bool CSdlDisplay::InitVideo()
{
    // SDL turns the screen saver off by default when video starts, so the hint must come first.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void CSdlDisplay::QuitVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last subsystem gone: let SDL free its session-bus connection and other process-wide state.
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

const char* CSdlDisplay::LastError()
{
    return SDL_GetError();
}

bool CSdlDisplay::GetDesktopMode(CDisplayMode& mode)
{
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return false;
    mode = FromSdl(desktop);
    return true;
}

CRect CSdlDisplay::GetWorkArea()
{
    SDL_Rect bounds = {};
    // An empty usable area is treated like a failure, and the full bounds are tried next.
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
    {
        if (SDL_GetDisplayBounds(0, &bounds) != 0)
            bounds = {};
    }
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

std::vector<CDisplayMode> CSdlDisplay::GetDisplayModes()
{
    std::vector<CDisplayMode> modes;
    // Negative on error, in which case the loop does not run and the list is empty.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
            modes.push_back(FromSdl(mode));
    }
    // Area and width together fix the height, so equal keys mean equal modes and duplicates end up
    // adjacent, as std::unique needs. Modes that differ just in refresh rate collapse here,
    // because FromSdl drops the rate.
    const auto key = [](const CDisplayMode& m)
    { return std::tuple(m.m_Width * m.m_Height, m.m_Width, m.m_Is32BitColor); };
    std::sort(modes.begin(), modes.end(),
              [&](const CDisplayMode& a, const CDisplayMode& b) { return key(a) < key(b); });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

void CSdlDisplay::SetScreenSaverAllowed(bool allowed)
{
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

} // namespace vx::platform
