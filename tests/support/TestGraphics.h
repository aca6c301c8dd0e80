#pragma once

#include "platform/gfx/GlDevice.h"
#include "platform/gfx/PlatformConfig.h"
#include "platform/gfx/RecordingDevice.h"

#include <cstdint>

namespace vx::test
{

// Puts a fresh device into the process-wide device holder for one test: recording (no pixels, every call
// logged) or headless OpenGL. The destructor releases the device and the adapter object again.
class CTestGraphics
{
public:
    explicit CTestGraphics(platform::gfx::Backend backend, uint32_t width = 256, uint32_t height = 144,
                           uint32_t maxTextureSize = 0);
    ~CTestGraphics();
    CTestGraphics(const CTestGraphics&) = delete;
    CTestGraphics& operator=(const CTestGraphics&) = delete;

    bool HasDevice() const;
    platform::gfx::Device& Device() const;
    platform::gfx::RecordingDevice& Recording() const;
    platform::gfx::GlDevice& Gl() const;
};

} // namespace vx::test
