/*
 * Moves text between SDL's UTF-8 clipboard and UTF-16 strings; reading clears the output first, so
 * a failed read leaves it empty.
 */
#include "platform/shell/SdlClipboard.h"

#include "platform/shell/Utf16.h"

#include <SDL2/SDL.h>

namespace vx::platform
{

bool GetSdlClipboardText(std::u16string& text)
{
    text.clear();
    if (!SDL_HasClipboardText())
        return false;
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr)
        return false;
    text = Utf8ToUtf16(utf8);
    // SDL hands over ownership of this buffer, so it is freed once converted.
    SDL_free(utf8);
    return true;
}

bool SetSdlClipboardText(const std::u16string& text)
{
    return SDL_SetClipboardText(Utf16ToUtf8(text).c_str()) == 0;
}

} // namespace vx::platform
