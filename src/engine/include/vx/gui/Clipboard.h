#pragma once

#include <string>

namespace vx::gui
{

// The system clipboard's text; false when it holds none or cannot be reached.
bool GetClipboardText(std::u16string& text);
bool SetClipboardText(const std::u16string& text);

} // namespace vx::gui
