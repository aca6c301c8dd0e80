#include "vx/app/D3D9AppGraphics.h"

#include "vx/core/Application.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/Flash.h"
#include "vx/graphics/RenderStats.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/ShadersFactory.h"

namespace vx::graphics
{

void CD3D9AppGraphics::EnumerateDisplayModes(CRenderer& renderer)
{
    CD3D9DeviceHolder::Instance().EnumerateDisplayModes(renderer.m_DisplayModes);
}

bool CD3D9AppGraphics::InitGraphics(CRenderer& renderer, core::CSystemIntegration& shell)
{
    renderer.SetShell(&shell);
    renderer.SetVideoModeChange(
        [](bool fullscreen, bool is32BitColor, int width, int height)
        {
            return core::g_Application &&
                   core::g_Application->ChangeVideoMode(fullscreen, is32BitColor, width, height);
        });
    return renderer.InitGraphics();
}

void CD3D9AppGraphics::ReleaseGraphics(CRenderer& renderer, bool keepDevice)
{
    renderer.ReleaseGraphics(keepDevice);
}

void CD3D9AppGraphics::PrepareWindowedReset(CRenderer& renderer, core::CSystemIntegration& shell, int width,
                                            int height)
{
    renderer.SetShell(&shell);
    renderer.GetContext().Reset();
    if (g_ShadersFactory)
    {
        g_ShadersFactory->ReleaseShaders(false);
    }
    CD3D9DeviceHolder& holder = CD3D9DeviceHolder::Instance();
    holder.ReleaseBackBuffer();
    holder.CreateOrResetDevice(renderer.GetWindowHandle(), width, height, false);
}

void CD3D9AppGraphics::SetSourceSize(CRenderer& renderer, int width, int height)
{
    renderer.SetSourceSize(width, height);
}

void CD3D9AppGraphics::DisableAspectKeeping(CRenderer& renderer)
{
    renderer.DisableAspectKeeping();
}

bool CD3D9AppGraphics::BeginFrame(CRenderer& renderer)
{
    return renderer.BeginFrame();
}

void CD3D9AppGraphics::FillQuad(CRenderer& renderer, const core::CVector2 (&points)[4],
                                const core::CColor& color)
{
    renderer.FillQuad({points[0], points[1], points[2], points[3]}, color);
}

void CD3D9AppGraphics::EndFrame(CRenderer& renderer)
{
    renderer.GetBatcher().EndScene();
    CRenderStats::Instance();
}

void CD3D9AppGraphics::PauseMovies(bool pause)
{
    CFlash::PauseAll(pause);
}

} // namespace vx::graphics
