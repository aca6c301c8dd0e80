/*
 * Runs the start of each frame on the Direct3D 9 device and maps the source picture onto the
 * window. BeginFrame has CheckDevice restore a lost device, opens the scene, then resets the
 * drawing context and picks the default shader. InitGraphics and ReleaseGraphics both let go of
 * bound resources and render targets before the device is reset or released. ApplyDisplayMapping
 * feeds the scale and offset to the context, and must run again whenever the source size, window
 * size or aspect setting changes.
 */
#include "vx/graphics/Renderer.h"

#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/D3D9Log.h"
#include "vx/graphics/RenderStats.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/TextRender.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/misc/Log.h"

namespace vx::graphics
{
namespace gfx = platform::gfx;

namespace
{

// Aspects closer than this count as equal: no bars.
constexpr float s_AspectTolerance = 0.001f;

} // namespace

void ComputeAspect(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight, bool keepAspect,
                   core::CVector2& aspectK, core::CVector2& aspectOffset)
{
    // Also the result for equal sizes and for any zero size, which would otherwise lead to a
    // division by zero.
    aspectK = {1.0f, 1.0f};
    aspectOffset = {0.0f, 0.0f};
    if (sourceWidth == 0 || sourceHeight == 0 ||
        (sourceWidth == windowWidth && sourceHeight == windowHeight) || windowWidth == 0 || windowHeight == 0)
    {
        return;
    }
    const float sourceAspect = (1.0f / static_cast<float>(sourceHeight)) * static_cast<float>(sourceWidth);
    const float windowAspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    float width = static_cast<float>(windowWidth);
    float height = static_cast<float>(windowHeight);
    if (keepAspect)
    {
        // A window too wide gets bars at the sides, one too tall gets them above and below. A 512
        // x 512 source in a 1536 x 1024 window narrows to 1024, giving an X offset of 256 and a
        // scale of 2 both ways.
        if (windowAspect - sourceAspect > s_AspectTolerance)
        {
            const float narrowed = static_cast<float>(static_cast<int>(height * sourceAspect));
            aspectOffset.X = (width - narrowed) * 0.5f;
            width = narrowed;
        }
        else if (sourceAspect - windowAspect > s_AspectTolerance)
        {
            const float lowered = static_cast<float>(static_cast<int>(width / sourceAspect));
            aspectOffset.Y = (height - lowered) * 0.5f;
            height = lowered;
        }
    }
    // Without aspect keeping the axes stretch separately: the same 512 x 512 source in 1536 x 1024
    // scales by 3 and 2, with no offset.
    aspectK.X = width / static_cast<float>(sourceWidth);
    aspectK.Y = height * (1.0f / static_cast<float>(sourceHeight));
}

CRenderer::CRenderer()
    : m_Batcher(std::make_unique<CD3D9Batcher>()), m_TextRender(std::make_unique<CTextRender>())
{
}

CRenderer::~CRenderer() = default;

// The offset is one bar, so it comes off twice: 1536 - 2 * 256 leaves a width of 1024.
CViewport CRenderer::GetViewport() const
{
    return {m_AspectOffset.X, m_AspectOffset.Y,
            static_cast<float>(static_cast<uint32_t>(m_Width)) - 2.0f * m_AspectOffset.X,
            static_cast<float>(static_cast<uint32_t>(m_Height)) - 2.0f * m_AspectOffset.Y};
}

void CRenderer::ApplyDisplayMapping()
{
    ComputeAspect(m_SourceWidth, m_SourceHeight, m_Width, m_Height, m_KeepAspect, m_AspectK, m_AspectOffset);
    m_Context.SetScreenMatrix(
        core::CMatrix3(m_AspectK.X, 0, 0, 0, m_AspectK.Y, 0, m_AspectOffset.X, m_AspectOffset.Y, 1));
}

void CRenderer::SetSourceSize(int width, int height)
{
    m_SourceWidth = width;
    m_SourceHeight = height;
    ApplyDisplayMapping();
}

void CRenderer::DisableAspectKeeping()
{
    m_KeepAspect = false;
    ApplyDisplayMapping();
}

uint32_t CRenderer::GetWindowHandle() const
{
    return m_Shell ? m_Shell->GetWindowId() : 0;
}

bool CRenderer::BeginFrame()
{
    m_RenderTarget = nullptr;
    if (!CheckDevice())
    {
        return false;
    }
    // CheckDevice can return true with no device, as InitGraphics reports success either way and
    // the display change path releases it.
    if (!CD3D9DeviceHolder::Instance().m_Device)
    {
        return false;
    }
    if (!m_Batcher->BeginScene())
    {
        // Marking the device lost makes the next frame's CheckDevice rebuild it.
        m_DeviceLost = true;
        return false;
    }
    m_Context.Reset();
    if (g_ShadersFactory)
    {
        m_Context.SetShader(g_ShadersFactory->GetDefaultTexturedShader());
    }
    CRenderStats::Instance().Roll();
    return true;
}

bool CRenderer::CheckDevice()
{
    CD3D9DeviceHolder& holder = CD3D9DeviceHolder::Instance();
    if (holder.m_Device)
    {
        const gfx::HResult result = holder.m_Device->TestCooperativeLevel();
        if (gfx::Failed(result))
        {
            LogD3D9Failure(misc::LogDetail, "Test cooperative level", result);
            m_DeviceLost = true;
            // A device that is lost but cannot be reset yet must wait, so the frame is skipped.
            // ErrDeviceNotReset means a reset is possible now, and the code goes on to it.
            if (result != gfx::ErrDeviceNotReset)
            {
                return false;
            }
        }
    }
    if (m_DeviceLost)
    {
        if (m_DisplayChangePending && m_IsFullscreen)
        {
            // The pending flag is cleared before the callback runs, so the change is taken once.
            // This path does not call InitGraphics itself.
            m_DisplayChangePending = false;
            m_DisplayChangeTaken = true;
            ReleaseGraphics(false);
            if (m_VideoModeChange)
            {
                m_VideoModeChange(true, m_PendingIs32BitColor, 0, 0);
            }
            return true;
        }
        InitGraphics();
        return true;
    }
    if (!holder.m_Device)
    {
        InitGraphics();
    }
    return true;
}

void CRenderer::UnbindDeviceResources()
{
    m_Batcher->ReleaseDeviceObjects();
    gfx::Device* device = CD3D9DeviceHolder::Instance().m_Device.Get();
    if (!device)
    {
        return;
    }
    for (uint32_t stage = 0; stage < CD3D9Batcher::StageCount; ++stage)
    {
        device->SetTexture(stage, nullptr);
    }
    // Direct3D 9 does not accept a null target at index 0, so selecting the back buffer is how a
    // texture target is let go. Callers release the holder's back buffer only after this.
    if (gfx::Surface* backBuffer = device->GetBackBufferSurface())
    {
        device->SetRenderTarget(0, backBuffer);
    }
}

bool CRenderer::InitGraphics()
{
    m_Context.Reset();
    // A target sampled or selected last would keep its default-pool texture alive through the reset.
    UnbindDeviceResources();
    // Render targets live in the default pool, which a reset does not keep.
    if (CGraphicsFactory* factory = GetGraphicsFactory())
    {
        factory->UnloadRenderTargets();
    }
    if (g_ShadersFactory)
    {
        g_ShadersFactory->ReleaseShaders(true);
    }
    CD3D9DeviceHolder& holder = CD3D9DeviceHolder::Instance();
    holder.ReleaseBackBuffer();
    // A window may have been resized, so its client area sets the size. Full screen keeps the size
    // already stored.
    if (!m_IsFullscreen && m_Shell)
    {
        core::CRect client;
        m_Shell->GetClientRect(client);
        m_Width = client.m_Right;
        m_Height = client.m_Bottom;
    }
    VX_LOG("renderer", misc::LogInfo,
           "CRenderer::InitGraphics called with m_SourceWidth=%i m_SourceHeight=%i m_Width=%i m_Height=%i "
           "m_IsFullscreen=%i",
           m_SourceWidth, m_SourceHeight, m_Width, m_Height, m_IsFullscreen ? 1 : 0);
    m_DeviceLost = true;
    holder.CreateOrResetDevice(GetWindowHandle(), m_Width, m_Height, m_IsFullscreen);
    // Comes after the size update above, since the scale and offset depend on m_Width and
    // m_Height.
    ApplyDisplayMapping();
    VX_LOG("renderer", misc::LogInfo,
           "CRenderer::InitGraphics calculated aspect: m_AspectK.X=%f m_AspectK.Y=%f m_AspectOffset.Y=%f "
           "m_AspectOffset.X=%f",
           m_AspectK.X, m_AspectK.Y, m_AspectOffset.Y, m_AspectOffset.X);
    if (holder.m_Device)
    {
        // A reset returns device states to their defaults, so they are set again each time.
        m_Batcher->InitDeviceState();
    }
    m_DeviceLost = false;
    return true;
}

// With keepDevice only render targets are unloaded. Otherwise all surfaces go too, and the device
// is released last, after the objects created from it.
void CRenderer::ReleaseGraphics(bool keepDevice)
{
    m_Context.Reset();
    UnbindDeviceResources();
    if (CGraphicsFactory* factory = GetGraphicsFactory())
    {
        if (keepDevice)
        {
            factory->UnloadRenderTargets();
        }
        else
        {
            factory->UnloadAllSurfaces();
        }
    }
    if (g_ShadersFactory)
    {
        g_ShadersFactory->ReleaseShaders(keepDevice);
    }
    CD3D9DeviceHolder& holder = CD3D9DeviceHolder::Instance();
    holder.ReleaseBackBuffer();
    if (!keepDevice)
    {
        holder.ReleaseDevice();
    }
}

void CRenderer::SetRenderTarget(CSurface* surface)
{
    if (!surface)
    {
        m_Batcher->SetRenderTarget(nullptr);
    }
    else if (surface->IsRenderTarget())
    {
        m_Batcher->SetRenderTarget(surface->GetD3DTexture());
    }
    m_RenderTarget = surface;
}

// Leaves no shader selected, unlike BeginFrame, which puts the default one back. Only texture
// stage 1 is cleared here.
void CRenderer::ResetBindings()
{
    m_Context.Reset();
    m_Batcher->SetShader(nullptr);
    m_Batcher->SetStageTexture(1, nullptr);
}

} // namespace vx::graphics
