#pragma once

#include <cstdint>

namespace vx::platform
{

// A window message waiting in the shell's queue. The window is the SDL window id (0: none).
struct CQueuedMessage
{
    uint32_t m_Window = 0;
    uint32_t m_Message = 0;
    uint32_t m_WParam = 0;
    uint32_t m_LParam = 0;
    uint32_t m_Time = 0; // milliseconds, SDL's tick count when the event was made

    bool operator==(const CQueuedMessage&) const = default;
};

} // namespace vx::platform
