/*
 * Stands in for the graphics steps where no device is used, by writing sizes and flags directly
 * into the renderer's fields.
 */
#include "vx/app/HeadlessAppGraphics.h"

#include "vx/app/SystemIntegration.h"
#include "vx/graphics/Renderer.h"

#include "platform/shell/SdlDisplay.h"

namespace vx::app
{

void CHeadlessAppGraphics::EnumerateDisplayModes(graphics::CRenderer& renderer)
{
    renderer.m_DisplayModes = platform::CSdlDisplay::GetDisplayModes();
}

bool CHeadlessAppGraphics::InitGraphics(graphics::CRenderer& renderer, CSystemIntegration& shell)
{
    // The window may not have got the requested size, so its client area is read back.
    // ChangeVideoMode compares this size afterwards. Full screen keeps the size already stored.
    if (!renderer.m_IsFullscreen)
    {
        core::CRect client;
        shell.GetClientRect(client);
        renderer.m_Width = client.Width();
        renderer.m_Height = client.Height();
    }
    return true;
}

void CHeadlessAppGraphics::SetSourceSize(graphics::CRenderer& renderer, int width, int height)
{
    renderer.m_SourceWidth = width;
    renderer.m_SourceHeight = height;
}

void CHeadlessAppGraphics::DisableAspectKeeping(graphics::CRenderer& renderer)
{
    renderer.m_KeepAspect = false;
}

} // namespace vx::app
