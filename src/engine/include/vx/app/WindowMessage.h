#pragma once

#include <cstdint>

namespace vx::app
{

// The message a window procedure is handling. Handlers write their answer into m_Result.
struct CWindowMessage
{
    uint32_t m_Window = 0; // the shell's window id; 0 for none
    uint32_t m_Message = 0;
    uint32_t m_WParam = 0;
    uint32_t m_LParam = 0;
    int32_t m_Result = 0;
    bool m_InProgress = false;
};

} // namespace vx::app
