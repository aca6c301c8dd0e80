#pragma once

#include "platform/gfx/Types.h"

#include <vector>

namespace vx::platform::gfx
{

enum class Backend
{
    Window,    // OpenGL 3.3 core on the game's SDL window
    Headless,  // OpenGL 3.3 core on an EGL surfaceless context, no window, no display server
    Recording, // draws nothing; logs every call for tests
};

// Picks where a Direct3D object puts its devices. Taken once, when the Direct3D object is created.
struct PlatformConfig
{
    Backend backend = Backend::Window;
    // Windowed back buffer size when the window has none to give (headless and recording).
    uint32_t drawableWidth = 1024;
    uint32_t drawableHeight = 768;
    // Adapter modes of the headless and recording backends, and the window backend's fallback.
    std::vector<DisplayMode> modes = {{1024, 768, 60, Format::X8R8G8B8}};
    // Overrides the device's maximum texture width and height when not 0.
    uint32_t maxTextureSize = 0;
};

} // namespace vx::platform::gfx
