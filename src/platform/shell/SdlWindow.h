#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace vx::platform
{

// The one main window. Positions are those of the client area in screen coordinates; SDL places the
// client, the window manager adds its frame around it.
class CSdlWindow
{
public:
    CSdlWindow() = default;
    CSdlWindow(const CSdlWindow&) = delete;
    CSdlWindow& operator=(const CSdlWindow&) = delete;
    ~CSdlWindow();

    // Full screen covers the desktop borderless and on top: desktop full screen when the size is the
    // desktop's, else exclusive full screen in the nearest listed mode. False with SDL's reason in
    // CSdlDisplay::LastError.
    bool Create(const std::string& titleUtf8, bool fullscreen, int x, int y, int width, int height);
    // Changes style and size of the existing window; a windowed window moves only when move is set.
    bool Restyle(bool fullscreen, int x, int y, int width, int height, bool move);
    void Destroy();

    bool Exists() const { return m_Window != nullptr; }
    // SDL's window id, 0 without a window.
    uint32_t GetId() const;
    void GetClientSize(int& width, int& height) const;
    void GetClientOrigin(int& x, int& y) const;
    // Frame thickness added by the window manager; all 0 without a window or a window manager.
    void GetBorders(int& left, int& top, int& right, int& bottom) const;

    bool IsMinimized() const;
    void Minimize();
    void Restore();
    void Raise();
    void ReleaseGrab();

private:
    bool ApplyFullscreen(bool fullscreen, int width, int height);

    SDL_Window* m_Window = nullptr;
};

} // namespace vx::platform
