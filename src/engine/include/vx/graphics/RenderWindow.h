#pragma once

#include "vx/core/Rect.h"

#include <cstdint>

namespace vx::graphics
{

// What the renderer asks of the window it draws into; the shell answers it.
class IRenderWindow
{
public:
    virtual ~IRenderWindow() = default;

    // The client area, which a windowed back buffer takes.
    virtual void GetClientRect(core::CRect& rect) = 0;
    // The SDL window id the device presents to; 0 without a real window.
    virtual uint32_t GetWindowId() const { return 0; }
};

} // namespace vx::graphics
