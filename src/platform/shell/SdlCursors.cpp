/*
 * Maps Win32 cursor identifiers to SDL system cursors, creating each on first use and keeping it
 * until the destructor frees it. Show compares each request with the last applied shape and
 * visibility to avoid needless SDL calls.
 */
#include "platform/shell/SdlCursors.h"

#include "platform/shell/Win32Messages.h"

#include <SDL2/SDL.h>

namespace vx::platform
{
namespace
{

SDL_SystemCursor SystemCursor(uint32_t cursorId)
{
    switch (cursorId)
    {
    case win32::IDC_IBEAM:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case win32::IDC_WAIT:
        return SDL_SYSTEM_CURSOR_WAIT;
    case win32::IDC_HAND:
        return SDL_SYSTEM_CURSOR_HAND;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

CSdlCursors::~CSdlCursors()
{
    for (const auto& [id, cursor] : m_Cursors)
    {
        if (cursor)
            SDL_FreeCursor(cursor);
    }
}

SDL_Cursor* CSdlCursors::Cursor(uint32_t cursorId)
{
    const auto found = m_Cursors.find(cursorId);
    if (found != m_Cursors.end())
        return found->second;
    SDL_Cursor* cursor = SDL_CreateSystemCursor(SystemCursor(cursorId));
    // A null from a failed creation is stored too, so it is not tried again for this identifier.
    m_Cursors.emplace(cursorId, cursor);
    return cursor;
}

void CSdlCursors::Show(uint32_t cursorId, bool show)
{
    // A shape requested while hiding is not recorded; the next showing call applies its own.
    if (show && cursorId != m_Current)
    {
        if (SDL_Cursor* cursor = Cursor(cursorId))
            SDL_SetCursor(cursor);
        // Recorded even when no cursor could be made, leaving the previous shape in place.
        m_Current = cursorId;
    }
    if (show != m_Shown)
    {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        m_Shown = show;
    }
}

void CSdlCursors::GetGlobalPosition(int& x, int& y)
{
    SDL_GetGlobalMouseState(&x, &y);
}

void CSdlCursors::WarpGlobal(int x, int y)
{
    SDL_WarpMouseGlobal(x, y);
}

void CSdlCursors::SetCapture(bool capture)
{
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

} // namespace vx::platform
