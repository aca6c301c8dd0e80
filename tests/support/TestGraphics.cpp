/*
 * Swaps the device in the process-wide holder for the length of one test. The old device is
 * released before the platform configuration changes, and the new device is created from that
 * configuration. As the holder is shared, two of these objects must not overlap: the later one
 * replaces the device of the earlier.
 */
#include "TestGraphics.h"

#include "vx/graphics/D3D9DeviceHolder.h"

namespace vx::test
{
namespace gfx = platform::gfx;
using graphics::CD3D9DeviceHolder;

CTestGraphics::CTestGraphics(gfx::Backend backend, uint32_t width, uint32_t height, uint32_t maxTextureSize)
{
    gfx::PlatformConfig config;
    config.backend = backend;
    config.drawableWidth = width;
    config.drawableHeight = height;
    config.maxTextureSize = maxTextureSize;
    CD3D9DeviceHolder& holder = CD3D9DeviceHolder::Instance();
    holder.ReleaseDevice();
    CD3D9DeviceHolder::SetPlatform(config);
    holder.CreateOrResetDevice(0, 0, 0, false);
}

CTestGraphics::~CTestGraphics()
{
    CD3D9DeviceHolder::Instance().ReleaseDevice();
    // Puts the default configuration back, so that this test's backend and sizes don't carry over
    // to the next device.
    CD3D9DeviceHolder::SetPlatform(gfx::PlatformConfig{});
}

bool CTestGraphics::HasDevice() const
{
    return CD3D9DeviceHolder::Instance().m_Device.Get() != nullptr;
}

gfx::Device& CTestGraphics::Device() const
{
    return *CD3D9DeviceHolder::Instance().m_Device;
}

gfx::RecordingDevice& CTestGraphics::Recording() const
{
    // The cast is unchecked: it holds only when the constructor was given the recording backend.
    return static_cast<gfx::RecordingDevice&>(Device());
}

gfx::GlDevice& CTestGraphics::Gl() const
{
    return static_cast<gfx::GlDevice&>(Device());
}

} // namespace vx::test
