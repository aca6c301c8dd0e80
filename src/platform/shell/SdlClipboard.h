#pragma once

#include <string>

namespace vx::platform
{

// The system clipboard as UTF-16 text.
bool GetSdlClipboardText(std::u16string& text);
bool SetSdlClipboardText(const std::u16string& text);

} // namespace vx::platform
