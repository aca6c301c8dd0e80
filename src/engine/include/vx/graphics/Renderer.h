#pragma once

#include "platform/shell/DisplayMode.h"
#include "vx/graphics/Vector2.h"

#include <cstdint>
#include <vector>

namespace vx::graphics
{

using CDisplayMode = vx::platform::CDisplayMode;

// The object handed to every render call. It maps the virtual screen (the source size) onto the back
// buffer: a virtual point (x, y) lands at pixel (x * K.X + offset.X, y * K.Y + offset.Y).
class CRenderer
{
public:
    bool m_KeepAspect = true;
    bool m_IsFullscreen = false;
    int32_t m_Width = 0; // back buffer, pixels
    int32_t m_Height = 0;
    bool m_Is32BitColor = false;
    std::vector<CDisplayMode> m_DisplayModes;
    bool m_DeviceLost = false;
    bool m_ClippingDisabled = false;
    int32_t m_SourceWidth = 0; // virtual screen
    int32_t m_SourceHeight = 0;
    CVector2 m_AspectK = {1.0f, 1.0f};
    CVector2 m_AspectOffset = {0.0f, 0.0f};
    // A settings or desktop change asks for the display configuration to be applied again.
    bool m_DisplayChangePending = false;
    // A pending change was taken up; the next video-mode change that switches full screen releases the
    // device.
    bool m_DisplayChangeTaken = false;
    bool m_PendingIs32BitColor = false;
};

} // namespace vx::graphics
