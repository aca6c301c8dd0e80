/*
 * Passes UTF-16 clipboard text to and from the SDL platform layer and returns its result
 * unchanged.
 */
#include "vx/gui/Clipboard.h"

#include "platform/shell/SdlClipboard.h"

namespace vx::gui
{

bool GetClipboardText(std::u16string& text)
{
    return platform::GetSdlClipboardText(text);
}

bool SetClipboardText(const std::u16string& text)
{
    return platform::SetSdlClipboardText(text);
}

} // namespace vx::gui
