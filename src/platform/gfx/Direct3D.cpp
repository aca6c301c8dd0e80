/*
 * Settles the adapter's mode list once, at construction, and makes devices on one of three
 * backends chosen by the configuration. The mode queries afterwards only read that list.
 * GetDeviceCaps needs a texture limit from the configuration or from SetMaxTextureSize, so without
 * an override it can fail until a device has reported its own.
 */
#include "platform/gfx/Direct3D.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/GlDevice.h"
#include "platform/gfx/RecordingDevice.h"

#include <SDL.h>

#include <algorithm>

namespace vx::platform::gfx
{
namespace
{

// Every mode of display 0 with 24 bits or more, one entry per refresh rate, smallest first.
std::vector<DisplayMode> ListSdlModes()
{
    std::vector<DisplayMode> modes;
    // The count is 0 without SDL's video subsystem and negative when SDL fails; the loop runs zero
    // times in both cases and the list stays empty.
    const int count = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumDisplayModes(0) : 0;
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && SDL_BITSPERPIXEL(mode.format) >= 24 && mode.w > 0 &&
            mode.h > 0)
        {
            modes.push_back({static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                             static_cast<uint32_t>(mode.refresh_rate), Format::X8R8G8B8});
        }
    }
    // SDL lists the largest modes first and, within a size, the highest refresh rate first, so
    // reversing puts 640x480 at 60 before 640x480 at 75.
    std::reverse(modes.begin(), modes.end());
    return modes;
}

} // namespace

Direct3D::Direct3D(const PlatformConfig& config) : m_Config(config)
{
    if (m_Config.backend == Backend::Window)
    {
        m_Modes = ListSdlModes();
    }
    // Configured modes also serve a window whose SDL list came back empty. If there are none, the
    // next step adds a single mode, so the list never ends up empty.
    if (m_Modes.empty())
    {
        m_Modes = m_Config.modes;
    }
    if (m_Modes.empty())
    {
        m_Modes.push_back({m_Config.drawableWidth, m_Config.drawableHeight, 60, Format::X8R8G8B8});
    }
}

Ref<Direct3D> Direct3DCreate9(uint32_t sdkVersion, const PlatformConfig& config)
{
    if (sdkVersion != SdkVersion)
    {
        return nullptr;
    }
    return Ref<Direct3D>(new Direct3D(config));
}

uint32_t Direct3D::GetAdapterModeCount(uint32_t adapter, Format format) const
{
    if (adapter != AdapterDefault || format != Format::X8R8G8B8)
    {
        return 0;
    }
    return static_cast<uint32_t>(m_Modes.size());
}

HResult Direct3D::EnumAdapterModes(uint32_t adapter, Format format, uint32_t mode,
                                   DisplayMode* displayMode) const
{
    // A wrong adapter or format gives a count of 0, so this one comparison rejects those too; with
    // 5 modes, index 4 is the last accepted.
    if (!displayMode || mode >= GetAdapterModeCount(adapter, format))
    {
        return ErrInvalidCall;
    }
    *displayMode = m_Modes[mode];
    return Ok;
}

HResult Direct3D::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps)
{
    if (const HResult fault = m_Faults.Take(Call::GetDeviceCaps); Failed(fault))
    {
        return fault;
    }
    if (adapter != AdapterDefault || type != DeviceType::Hal || !caps)
    {
        return ErrInvalidCall;
    }
    const uint32_t size = m_Config.maxTextureSize ? m_Config.maxTextureSize : m_MaxTextureSize;
    if (size == 0)
    {
        return ErrNotAvailable;
    }
    caps->maxTextureWidth = size;
    caps->maxTextureHeight = size;
    return Ok;
}

HResult Direct3D::CreateDevice(uint32_t adapter, DeviceType type, uint32_t focusWindow,
                               uint32_t behaviorFlags, PresentParameters* params, Ref<Device>* device)
{
    if (const HResult fault = m_Faults.Take(Call::CreateDevice); Failed(fault))
    {
        return fault;
    }
    // Flags may be 0 or CreateSoftwareVertexProcessing; any other bit is refused.
    if (adapter != AdapterDefault || type != DeviceType::Hal || !params || !device ||
        (behaviorFlags & ~CreateSoftwareVertexProcessing) != 0)
    {
        return ErrInvalidCall;
    }
    Ref<Device> created;
    switch (m_Config.backend)
    {
    case Backend::Recording:
        created = Ref<Device>(new RecordingDevice(*this));
        break;
    case Backend::Headless:
        created = GlDevice::CreateHeadless(*this);
        break;
    case Backend::Window:
        created = GlDevice::CreateOnWindow(*this, SDL_GetWindowFromID(focusWindow));
        break;
    }
    if (!created)
    {
        return ErrNotAvailable;
    }
    // The caller's reference is written only after Initialize succeeds, so a failure leaves it as
    // it was.
    if (const HResult result = created->Initialize(params); Failed(result))
    {
        return result;
    }
    *device = std::move(created);
    return Ok;
}

} // namespace vx::platform::gfx
