#pragma once

#include <cstdint>
#include <string>

namespace vx::platform::gfx
{

// An OpenGL 3.3 core context and where its frames go.
class GlContext
{
public:
    virtual ~GlContext() = default;

    // Makes the context current on this thread when it is not.
    virtual void Activate() = 0;
    // The size of the window's drawable; 0 x 0 without a window.
    virtual void GetDrawableSize(uint32_t* width, uint32_t* height) = 0;
    // True when frames are shown: Present blits into the window's default framebuffer and swaps.
    virtual bool HasWindow() const = 0;
    virtual void Swap() = 0;
};

} // namespace vx::platform::gfx
