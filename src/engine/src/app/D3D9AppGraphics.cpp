/*
 * Carries out the application's graphics steps on the Direct3D 9 renderer, mostly by passing calls
 * straight on. InitGraphics connects the renderer to the shell and to the application's mode
 * change before starting it. PrepareWindowedReset is the step for leaving full screen and has to
 * run before the window is restyled. The device itself belongs to a shared holder, which also
 * lists the display modes.
 */
#include "vx/app/D3D9AppGraphics.h"

#include "vx/app/SystemIntegration.h"

#include "vx/app/Application.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/Flash.h"
#include "vx/graphics/RenderStats.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/ShadersFactory.h"

namespace vx::app
{

void CD3D9AppGraphics::EnumerateDisplayModes(graphics::CRenderer& renderer)
{
    graphics::CD3D9DeviceHolder::Instance().EnumerateDisplayModes(renderer.m_DisplayModes);
}

bool CD3D9AppGraphics::InitGraphics(graphics::CRenderer& renderer, CSystemIntegration& shell)
{
    renderer.SetShell(&shell);
    // The callback captures nothing and looks up g_Application when it is called, so a request
    // made without an application returns false.
    renderer.SetVideoModeChange(
        [](bool fullscreen, bool is32BitColor, int width, int height)
        { return g_Application && g_Application->ChangeVideoMode(fullscreen, is32BitColor, width, height); });
    return renderer.InitGraphics();
}

void CD3D9AppGraphics::ReleaseGraphics(graphics::CRenderer& renderer, bool keepDevice)
{
    renderer.ReleaseGraphics(keepDevice);
}

void CD3D9AppGraphics::PrepareWindowedReset(graphics::CRenderer& renderer, CSystemIntegration& shell,
                                            int width, int height)
{
    renderer.SetShell(&shell);
    // Direct3D 9 refuses to reset a device while resources tied to it, such as a reference to the
    // back buffer, are still held. The context, shaders and back buffer are therefore let go
    // before the device call below; keep that order.
    renderer.GetContext().Reset();
    if (g_ShadersFactory)
    {
        g_ShadersFactory->ReleaseShaders(false);
    }
    graphics::CD3D9DeviceHolder& holder = graphics::CD3D9DeviceHolder::Instance();
    holder.ReleaseBackBuffer();
    holder.CreateOrResetDevice(renderer.GetWindowHandle(), width, height, false);
}

void CD3D9AppGraphics::SetSourceSize(graphics::CRenderer& renderer, int width, int height)
{
    renderer.SetSourceSize(width, height);
}

void CD3D9AppGraphics::DisableAspectKeeping(graphics::CRenderer& renderer)
{
    renderer.DisableAspectKeeping();
}

bool CD3D9AppGraphics::BeginFrame(graphics::CRenderer& renderer)
{
    return renderer.BeginFrame();
}

void CD3D9AppGraphics::FillQuad(graphics::CRenderer& renderer, const core::CVector2 (&points)[4],
                                const core::CColor& color)
{
    renderer.FillQuad({points[0], points[1], points[2], points[3]}, color);
}

void CD3D9AppGraphics::EndFrame(graphics::CRenderer& renderer)
{
    renderer.GetBatcher().EndScene();
    graphics::CRenderStats::Instance();
}

void CD3D9AppGraphics::PauseMovies(bool pause)
{
    graphics::CFlash::PauseAll(pause);
}

} // namespace vx::app
