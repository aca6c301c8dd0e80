#pragma once

#include "platform/shell/DisplayMode.h"
#include "platform/shell/Rect.h"

#include <vector>

namespace vx::platform
{

// The primary display as SDL's video subsystem sees it.
class CSdlDisplay
{
public:
    // Starts SDL's video subsystem (screen savers stay allowed); false with SDL's reason in LastError.
    static bool InitVideo();
    static void QuitVideo();
    static const char* LastError();

    // The desktop's current mode; false when there is no display.
    static bool GetDesktopMode(CDisplayMode& mode);
    // The part of the desktop not taken by panels; the whole desktop when the system cannot tell.
    static CRect GetWorkArea();
    // Distinct modes of display 0, smallest first; 0 x 0 entries dropped, 24 bits and more count as 32-bit.
    static std::vector<CDisplayMode> GetDisplayModes();

    static void SetScreenSaverAllowed(bool allowed);
};

} // namespace vx::platform
