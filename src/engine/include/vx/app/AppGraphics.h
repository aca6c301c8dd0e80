#pragma once

#include "vx/core/Color.h"
#include "vx/core/Vector2.h"

namespace vx::graphics
{
class CRenderer;
}

namespace vx::app
{

class CSystemIntegration;

// What the application needs of the graphics layer: display modes, the device's life and the frame.
class IAppGraphics
{
public:
    virtual ~IAppGraphics() = default;

    // Fills the renderer's m_DisplayModes.
    virtual void EnumerateDisplayModes(graphics::CRenderer& renderer) = 0;
    // Creates or resets the device for the renderer's mode and the shell's window.
    virtual bool InitGraphics(graphics::CRenderer& renderer, CSystemIntegration& shell) = 0;
    virtual void ReleaseGraphics(graphics::CRenderer& renderer, bool keepDevice) = 0;
    // Leaving full screen: drops what lives on the device and resets it for a window of the size.
    virtual void PrepareWindowedReset(graphics::CRenderer& renderer, CSystemIntegration& shell, int width,
                                      int height) = 0;
    virtual void SetSourceSize(graphics::CRenderer& renderer, int width, int height) = 0;
    virtual void DisableAspectKeeping(graphics::CRenderer& renderer) = 0;

    // False: nothing may be drawn this frame (device lost).
    virtual bool BeginFrame(graphics::CRenderer& renderer) = 0;
    // A quad in virtual-screen coordinates, points in drawing order.
    virtual void FillQuad(graphics::CRenderer& renderer, const core::CVector2 (&points)[4],
                          const core::CColor& color) = 0;
    // Ends the scene, presents and keeps the render statistics.
    virtual void EndFrame(graphics::CRenderer& renderer) = 0;

    // Pauses or resumes every Flash movie.
    virtual void PauseMovies(bool pause) = 0;
};

} // namespace vx::app
