#pragma once

#include "platform/gfx/Faults.h"
#include "platform/gfx/PlatformConfig.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Types.h"

#include <vector>

namespace vx::platform::gfx
{

class Device;

// The adapter: its display modes, its capabilities and the devices made on it. Adapter 0 only.
class Direct3D final : public RefCounted
{
public:
    uint32_t GetAdapterModeCount(uint32_t adapter, Format format) const;
    HResult EnumAdapterModes(uint32_t adapter, Format format, uint32_t mode, DisplayMode* displayMode) const;
    // Known once a device has been made (or when the configuration overrides the texture size).
    HResult GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps);
    // focusWindow is the SDL window id of the game's window for the window backend, ignored otherwise.
    HResult CreateDevice(uint32_t adapter, DeviceType type, uint32_t focusWindow, uint32_t behaviorFlags,
                         PresentParameters* params, Ref<Device>* device);

    void FailNext(Call call, HResult code) { m_Faults.FailNext(call, code); }
    Faults& GetFaults() { return m_Faults; }
    const PlatformConfig& Config() const { return m_Config; }
    // The device reports its limits when it is made.
    void SetMaxTextureSize(uint32_t size) { m_MaxTextureSize = size; }

private:
    friend Ref<Direct3D> Direct3DCreate9(uint32_t sdkVersion, const PlatformConfig& config);
    explicit Direct3D(const PlatformConfig& config);

    PlatformConfig m_Config;
    std::vector<DisplayMode> m_Modes;
    Faults m_Faults;
    uint32_t m_MaxTextureSize = 0;
};

// Null unless sdkVersion is SdkVersion.
Ref<Direct3D> Direct3DCreate9(uint32_t sdkVersion, const PlatformConfig& config);

} // namespace vx::platform::gfx
