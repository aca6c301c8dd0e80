#include "platform/ui/MessageBox.h"

#include <SDL.h>

namespace vx::platform
{

bool ShowMessageBox(const char* caption, const char* text)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0;
}

} // namespace vx::platform
