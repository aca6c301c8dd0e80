#pragma once

#include "vx/gui/SystemCursor.h"

namespace vx::gui
{

// What the cursor manager reads of the application around it: the shell's system cursor and whether the
// application is on screen.
class ICursorHost
{
public:
    virtual ~ICursorHost() = default;

    virtual ISystemCursor& GetSystemCursor() = 0;
    // Active and not minimised.
    virtual bool IsShowing() = 0;
};

} // namespace vx::gui
