/*
 * Passes clipboard text both ways to the platform's SDL layer and returns its success flag.
 */
#include "vx/core/Clipboard.h"

#include "platform/shell/SdlClipboard.h"

namespace vx::core
{

bool GetClipboardText(std::u16string& text)
{
    return platform::GetSdlClipboardText(text);
}

bool SetClipboardText(const std::u16string& text)
{
    return platform::SetSdlClipboardText(text);
}

} // namespace vx::core
