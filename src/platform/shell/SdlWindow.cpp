#include "platform/shell/SdlWindow.h"

#include "platform/shell/SdlDisplay.h"
#include "platform/shell/X11Window.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace vx::platform
{
namespace
{

// The dummy driver has no OpenGL; asking for it there would make creation fail.
bool VideoDriverHasOpenGl()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::strcmp(driver, "dummy") != 0;
}

bool IsDesktopSize(int width, int height)
{
    CDisplayMode desktop;
    return CSdlDisplay::GetDesktopMode(desktop) && desktop.m_Width == width && desktop.m_Height == height;
}

} // namespace

CSdlWindow::~CSdlWindow()
{
    Destroy();
}

bool CSdlWindow::Create(const std::string& titleUtf8, bool fullscreen, int x, int y, int width, int height)
{
    uint32_t flags = SDL_WINDOW_SHOWN;
    if (VideoDriverHasOpenGl())
    {
        // The device's context draws 2D only: no depth or stencil buffer.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        flags |= SDL_WINDOW_OPENGL;
    }
    if (fullscreen)
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;

    m_Window = SDL_CreateWindow(titleUtf8.c_str(), x, y, width, height, flags);
    if (m_Window == nullptr)
        return false;
    if (fullscreen && !ApplyFullscreen(true, width, height))
    {
        Destroy();
        return false;
    }
    return true;
}

bool CSdlWindow::Restyle(bool fullscreen, int x, int y, int width, int height, bool move)
{
    if (!fullscreen && !ApplyFullscreen(false, width, height))
        return false;
    SDL_SetWindowBordered(m_Window, fullscreen ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowAlwaysOnTop(m_Window, fullscreen ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(m_Window, width, height);
    if (fullscreen)
        return ApplyFullscreen(true, width, height);
    if (move)
        SDL_SetWindowPosition(m_Window, x, y);
    return true;
}

bool CSdlWindow::ApplyFullscreen(bool fullscreen, int width, int height)
{
    if (!fullscreen)
        return SDL_SetWindowFullscreen(m_Window, 0) == 0;
    if (IsDesktopSize(width, height))
        return SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;

    const SDL_DisplayMode wanted = {0, width, height, 0, nullptr};
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr ||
        SDL_SetWindowDisplayMode(m_Window, &closest) != 0)
        return false;
    return SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN) == 0;
}

void CSdlWindow::Destroy()
{
    if (m_Window == nullptr)
        return;
    // SDL leaves full screen before it destroys a window; on X11 it then waits up to 100 ms for the window
    // manager to resize the still mapped window, all of it when no manager answers. An unmapped window is
    // let out of full screen at once, and the desktop's mode is restored all the same.
    if ((SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0)
        UnmapX11Window(m_Window);
    SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
}

uint32_t CSdlWindow::GetId() const
{
    return m_Window ? SDL_GetWindowID(m_Window) : 0;
}

void CSdlWindow::GetClientSize(int& width, int& height) const
{
    width = height = 0;
    if (m_Window)
        SDL_GetWindowSize(m_Window, &width, &height);
}

void CSdlWindow::GetClientOrigin(int& x, int& y) const
{
    x = y = 0;
    if (m_Window)
        SDL_GetWindowPosition(m_Window, &x, &y);
}

void CSdlWindow::GetBorders(int& left, int& top, int& right, int& bottom) const
{
    left = top = right = bottom = 0;
    if (m_Window && SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) != 0)
        left = top = right = bottom = 0;
}

bool CSdlWindow::IsMinimized() const
{
    return m_Window && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0;
}

void CSdlWindow::Minimize()
{
    if (m_Window)
        SDL_MinimizeWindow(m_Window);
}

void CSdlWindow::Restore()
{
    if (m_Window)
        SDL_RestoreWindow(m_Window);
}

void CSdlWindow::Raise()
{
    if (m_Window)
        SDL_RaiseWindow(m_Window);
}

void CSdlWindow::ReleaseGrab()
{
    if (m_Window)
        SDL_SetWindowGrab(m_Window, SDL_FALSE);
}

} // namespace vx::platform
