#pragma once

#include <cstdint>
#include <map>

struct SDL_Cursor;

namespace vx::platform
{

// The system pointer: shapes by their Win32 cursor identifiers (IDC_*), visibility, position, capture.
// SDL is called only when the shape or visibility changes.
class CSdlCursors
{
public:
    CSdlCursors() = default;
    CSdlCursors(const CSdlCursors&) = delete;
    CSdlCursors& operator=(const CSdlCursors&) = delete;
    ~CSdlCursors();

    // Shows the shape (an unknown identifier shows the arrow), or hides the pointer.
    void Show(uint32_t cursorId, bool show);

    static void GetGlobalPosition(int& x, int& y);
    static void WarpGlobal(int x, int y);
    // Keeps mouse events coming while a button is held outside the window; drivers without it (dummy,
    // offscreen) are fine.
    static void SetCapture(bool capture);

private:
    SDL_Cursor* Cursor(uint32_t cursorId);

    std::map<uint32_t, SDL_Cursor*> m_Cursors;
    uint32_t m_Current = 0; // 0: no shape set yet
    bool m_Shown = true;
};

} // namespace vx::platform
