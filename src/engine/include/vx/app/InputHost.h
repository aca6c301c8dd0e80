#pragma once

#include "vx/app/SystemIntegration.h"
#include "vx/gui/CursorHost.h"

namespace vx::graphics
{
class CRenderer;
}
namespace vx::gui
{
class CCursorManager;
}

namespace vx::app
{

// What input handling and the cursor read of the application around them: the shell, the renderer's
// letterbox mapping and mode, the cursor manager and whether the application is on screen (IsShowing).
class IInputHost : public gui::ICursorHost
{
public:
    virtual CSystemIntegration& GetShell() = 0;
    // m_IsFullscreen, m_Width, m_Height, m_AspectK and m_AspectOffset are read.
    virtual const graphics::CRenderer& GetRenderer() = 0;
    virtual gui::CCursorManager& GetCursorManager() = 0;

    // The cursor manager's view of the shell.
    gui::ISystemCursor& GetSystemCursor() final { return GetShell(); }
};

} // namespace vx::app
