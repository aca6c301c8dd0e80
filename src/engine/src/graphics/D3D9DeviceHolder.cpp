/*
 * Owns the Direct3D 9 object, the device and its back buffer in one singleton that the batcher
 * draws through. CreateOrResetDevice makes the device or resets the one there is, and
 * ReleaseDevice drops everything so that a later call starts afresh. SetPlatform must come before
 * the first Instance(), whose constructor already uses the configuration.
 */
#include "vx/graphics/D3D9DeviceHolder.h"

#include "vx/graphics/D3D9Log.h"
#include "vx/misc/Log.h"

#include <loki/Singleton.h>

namespace vx::graphics
{
namespace gfx = platform::gfx;

namespace
{

gfx::PlatformConfig& Platform()
{
    // A local static is built on first use, so the configuration can be set during static
    // initialisation too.
    static gfx::PlatformConfig s_Platform;
    return s_Platform;
}

using Holder = Loki::SingletonHolder<CD3D9DeviceHolder, Loki::CreateUsingNew, Loki::DefaultLifetime,
                                     Loki::SingleThreaded>;

} // namespace

// The SingleThreaded policy takes no lock, so the first call must not race with another.
CD3D9DeviceHolder& CD3D9DeviceHolder::Instance()
{
    return Holder::Instance();
}

void CD3D9DeviceHolder::SetPlatform(const gfx::PlatformConfig& config)
{
    Platform() = config;
}

const gfx::PlatformConfig& CD3D9DeviceHolder::GetPlatform()
{
    return Platform();
}

// Nothing to initialise for COM on this platform.
CD3D9DeviceHolder::CD3D9DeviceHolder() : m_Direct3D(gfx::Direct3DCreate9(gfx::SdkVersion, Platform())) {}

CD3D9DeviceHolder::~CD3D9DeviceHolder()
{
    // Released from the dependent object to its parent, whatever order the members are declared
    // in.
    m_BackBuffer = nullptr;
    m_Device = nullptr;
    m_Direct3D = nullptr;
}

void CD3D9DeviceHolder::ReleaseDevice()
{
    m_BackBuffer = nullptr;
    m_Device = nullptr;
    m_Direct3D = nullptr;
}

// Without a Direct3D object the list is empty and the result still true. A size offered at several
// refresh rates is listed once for each.
bool CD3D9DeviceHolder::EnumerateDisplayModes(std::vector<platform::CDisplayMode>& modes)
{
    modes.clear();
    if (!m_Direct3D)
    {
        m_Direct3D = gfx::Direct3DCreate9(gfx::SdkVersion, Platform());
    }
    if (!m_Direct3D)
    {
        return true;
    }
    const uint32_t count = m_Direct3D->GetAdapterModeCount(gfx::AdapterDefault, gfx::Format::X8R8G8B8);
    for (uint32_t i = 0; i < count; ++i)
    {
        gfx::DisplayMode mode;
        if (gfx::Succeeded(
                m_Direct3D->EnumAdapterModes(gfx::AdapterDefault, gfx::Format::X8R8G8B8, i, &mode)))
        {
            modes.push_back({static_cast<int>(mode.width), static_cast<int>(mode.height), true});
        }
    }
    return true;
}

bool CD3D9DeviceHolder::CreateOrResetDevice(uint32_t window, int width, int height, bool fullscreen)
{
    if (!m_Direct3D)
    {
        m_Direct3D = gfx::Direct3DCreate9(gfx::SdkVersion, Platform());
        if (!m_Direct3D)
        {
            return false;
        }
    }
    gfx::PresentParameters params;
    params.backBufferFormat = gfx::Format::X8R8G8B8;
    params.backBufferCount = 1;
    params.swapEffect = gfx::SwapEffect::Discard;
    params.windowed = !fullscreen;
    params.presentationInterval = gfx::PresentIntervalImmediate;
    // Only fullscreen uses the given size, with negative values taken as 0; a windowed device
    // leaves the size fields at their defaults.
    if (fullscreen)
    {
        params.backBufferWidth = static_cast<uint32_t>(width > 0 ? width : 0);
        params.backBufferHeight = static_cast<uint32_t>(height > 0 ? height : 0);
    }

    // `step` names the call tried last, so the single log line at the end reports the one that
    // failed; each later step runs only after success.
    const char* step = "Reset D3D device";
    gfx::HResult result = gfx::Ok;
    if (m_Device)
    {
        result = m_Device->Reset(&params);
    }
    else
    {
        step = "Create D3D device";
        result = m_Direct3D->CreateDevice(gfx::AdapterDefault, gfx::DeviceType::Hal, window,
                                          gfx::CreateSoftwareVertexProcessing, &params, &m_Device);
    }
    if (gfx::Succeeded(result))
    {
        step = "Get device capabilities";
        result = m_Direct3D->GetDeviceCaps(gfx::AdapterDefault, gfx::DeviceType::Hal, &m_Caps);
    }
    if (gfx::Succeeded(result))
    {
        step = "Get render target";
        // Right after creation or reset, target 0 is the back buffer. It is kept here so that the
        // batcher can return to it after drawing into a texture.
        result = m_Device->GetRenderTarget(0, &m_BackBuffer);
    }
    if (gfx::Failed(result))
    {
        LogD3D9Failure(misc::LogError, step, result);
        return false;
    }
    return true;
}

} // namespace vx::graphics
