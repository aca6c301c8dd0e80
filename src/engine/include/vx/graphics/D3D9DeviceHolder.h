#pragma once

#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/PlatformConfig.h"
#include "platform/gfx/Ref.h"
#include "platform/shell/DisplayMode.h"

#include <vector>

namespace Loki
{
template <class T> struct CreateUsingNew;
}

namespace vx::graphics
{

// The process-wide owner of the adapter object, the device, its capabilities and its back buffer.
// Created on first use, destroyed at exit; asking for it after that throws "Dead Reference Detected".
class CD3D9DeviceHolder
{
public:
    static CD3D9DeviceHolder& Instance();

    // Where devices go (window, headless, recording); taken when the adapter object is next created.
    static void SetPlatform(const platform::gfx::PlatformConfig& config);
    static const platform::gfx::PlatformConfig& GetPlatform();

    // window: the SDL window id of the shell's window (ignored by the headless and recording platforms).
    // Windowed, the device takes the window's size; in full screen the given one.
    bool CreateOrResetDevice(uint32_t window, int width, int height, bool fullscreen);

    // Every X8R8G8B8 mode of adapter 0, each 32-bit, one entry per refresh rate; always true.
    bool EnumerateDisplayModes(std::vector<platform::CDisplayMode>& modes);

    void ReleaseBackBuffer() { m_BackBuffer = nullptr; }
    // Releases the device and the adapter object; the next CreateOrResetDevice makes both again.
    void ReleaseDevice();

    ~CD3D9DeviceHolder();

    platform::gfx::Ref<platform::gfx::Direct3D> m_Direct3D;
    platform::gfx::Ref<platform::gfx::Device> m_Device;
    platform::gfx::Caps m_Caps;
    platform::gfx::Ref<platform::gfx::Surface> m_BackBuffer;

private:
    template <class> friend struct Loki::CreateUsingNew;
    CD3D9DeviceHolder();
};

} // namespace vx::graphics
