#pragma once

#include "vx/core/WindowMessages.h"
#include "vx/misc/String.h"

namespace vx::core
{

// Which system cursor to show: the named one when the name is set, else the system cursor identifier.
struct CCursorDescription
{
    uint32_t m_SystemCursor = IDC_ARROW;
    vx::String<char16_t, 28> m_Name;
};

} // namespace vx::core
