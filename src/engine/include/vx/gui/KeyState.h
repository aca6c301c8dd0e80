#pragma once

#include <cstdint>

namespace vx::gui
{

// Which keys are held as of the message being handled; the shell answers it.
class IKeyState
{
public:
    virtual ~IKeyState() = default;

    // Whether the Win32 virtual key was held.
    virtual bool IsKeyDown(uint32_t virtualKey) const = 0;
};

} // namespace vx::gui
