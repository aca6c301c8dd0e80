#pragma once

#include "vx/core/Vector2.h"
#include "vx/misc/Ptr.h"

namespace vx::gui
{

class CWindow;

// What the widget tree asks of the application above it.
class IGuiHost
{
public:
    virtual ~IGuiHost() = default;
    // The root window followed along its modal chain; null without one.
    virtual misc::CPtr<CWindow> GetTopWindow() = 0;
    // The size of the virtual screen that windows are dragged within, in screen units.
    virtual core::CVector2 GetVirtualScreenSize() const = 0;
};

// The installed host; null without one (tool-tips then show nowhere, and dragged windows are not held
// on the screen).
IGuiHost* GetGuiHost();
// Installs the host (null removes it) and answers the one it replaced.
IGuiHost* SetGuiHost(IGuiHost* host);

} // namespace vx::gui
