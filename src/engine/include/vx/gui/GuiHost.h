#pragma once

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
};

// The installed host; null without one (tool-tips then show nowhere).
IGuiHost* GetGuiHost();
// Installs the host (null removes it) and answers the one it replaced.
IGuiHost* SetGuiHost(IGuiHost* host);

} // namespace vx::gui
