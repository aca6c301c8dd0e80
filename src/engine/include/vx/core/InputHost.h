#pragma once

namespace vx::graphics
{
class CRenderer;
}
namespace vx::gui
{
class CCursorManager;
}

namespace vx::core
{

class CSystemIntegration;

// What input handling and the cursor read of the application around them: the shell, the renderer's
// letterbox mapping and mode, the cursor manager and whether the application is on screen.
class IInputHost
{
public:
    virtual ~IInputHost() = default;

    virtual CSystemIntegration& GetShell() = 0;
    // m_IsFullscreen, m_Width, m_Height, m_AspectK and m_AspectOffset are read.
    virtual const graphics::CRenderer& GetRenderer() = 0;
    virtual gui::CCursorManager& GetCursorManager() = 0;
    // Active and not minimised.
    virtual bool IsShowing() = 0;
};

} // namespace vx::core
