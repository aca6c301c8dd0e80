#pragma once

struct SDL_Window;

namespace vx::platform
{

// Unmaps the window on the X server and waits until the server has done it; nothing for a window of
// another video driver.
void UnmapX11Window(SDL_Window* window);

} // namespace vx::platform
