#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

namespace vx::platform
{

// The Win32 virtual key of an SDL key: letters and digits by the keycode when it is Latin (so a French
// layout's A is VK 'A'), else by the scancode; punctuation by its US-layout position. 0 when unmapped.
uint32_t VirtualKeyFromSdl(const SDL_Keysym& key);

} // namespace vx::platform
