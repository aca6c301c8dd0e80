#pragma once

#include "platform/gfx/GlContext.h"

#include <memory>

namespace vx::platform::gfx
{

// A configless context on Mesa's surfaceless platform: no window, no display server.
class EglContext final : public GlContext
{
public:
    // Null (with the reason on stderr) when EGL offers no such context.
    static std::unique_ptr<EglContext> Create();
    ~EglContext() override;

    void Activate() override;
    void GetDrawableSize(uint32_t* width, uint32_t* height) override;
    bool HasWindow() const override { return false; }
    void Swap() override {}

private:
    EglContext(void* display, void* context) : m_Display(display), m_Context(context) {}

    void* m_Display;
    void* m_Context;
};

} // namespace vx::platform::gfx
