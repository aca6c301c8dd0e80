#pragma once

#include "vx/misc/String.h"

#include "platform/shell/Win32Messages.h"

namespace vx::gui
{

// Which system cursor to show: the named one when the name is set, else the system cursor identifier.
struct CCursorDescription
{
    uint32_t m_SystemCursor = platform::win32::IDC_ARROW;
    vx::String<char16_t, 28> m_Name;
};

} // namespace vx::gui
