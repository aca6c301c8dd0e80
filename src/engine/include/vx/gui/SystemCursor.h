#pragma once

#include "vx/core/Point.h"
#include "vx/gui/CursorDescription.h"

namespace vx::gui
{

// The system's pointer, as the shell shows it: its position on the screen and in the window's client
// area, its look and whether it is shown.
class ISystemCursor
{
public:
    virtual ~ISystemCursor() = default;

    virtual void SetCursorPos(const core::CPoint& screenPoint) = 0;
    virtual void GetCursorPos(core::CPoint& screenPoint) = 0;
    virtual void ScreenToClient(core::CPoint& point) = 0;
    virtual void ClientToScreen(core::CPoint& point) = 0;
    virtual void SetCursorDescription(const CCursorDescription& description, bool show) = 0;
    virtual CCursorDescription GetCursorDescription() const = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorShown() const = 0;
};

} // namespace vx::gui
