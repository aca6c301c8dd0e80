#pragma once

#include "platform/gfx/GlContext.h"

#include <memory>

struct SDL_Window;

namespace vx::platform::gfx
{

// A context on the game's SDL window (made with SDL_WINDOW_OPENGL, no depth, no stencil).
class SdlGlContext final : public GlContext
{
public:
    // Null (with SDL's reason on stderr) when the window takes no 3.3 core context.
    static std::unique_ptr<SdlGlContext> Create(SDL_Window* window);
    ~SdlGlContext() override;

    void Activate() override;
    void GetDrawableSize(uint32_t* width, uint32_t* height) override;
    bool HasWindow() const override { return true; }
    void Swap() override;

private:
    SdlGlContext(SDL_Window* window, void* context) : m_Window(window), m_Context(context) {}

    SDL_Window* m_Window;
    void* m_Context;
};

} // namespace vx::platform::gfx
