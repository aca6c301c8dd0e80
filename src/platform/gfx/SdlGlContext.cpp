/*
 * Creates, activates, swaps and destroys an OpenGL context tied to one SDL window. The context is
 * owned here but the window is not, so the window has to outlive this object.
 */
#include "platform/gfx/SdlGlContext.h"

#include <SDL.h>

#include <cstdio>

namespace vx::platform::gfx
{

std::unique_ptr<SdlGlContext> SdlGlContext::Create(SDL_Window* window)
{
    if (!window)
    {
        std::fprintf(stderr, "No window for the OpenGL context\n");
        return nullptr;
    }
    // SDL reads these attributes when it creates the context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        std::fprintf(stderr, "OpenGL context creation failed: %s\n", SDL_GetError());
        return nullptr;
    }
    // Turns off waiting for vertical sync. It applies to the current context, which creation has
    // just made this one.
    SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<SdlGlContext>(new SdlGlContext(window, context));
}

SdlGlContext::~SdlGlContext()
{
    // Unbinds only its own context; another one that is current stays so.
    if (SDL_GL_GetCurrentContext() == m_Context)
    {
        SDL_GL_MakeCurrent(m_Window, nullptr);
    }
    SDL_GL_DeleteContext(m_Context);
}

void SdlGlContext::Activate()
{
    if (SDL_GL_GetCurrentContext() != m_Context)
    {
        SDL_GL_MakeCurrent(m_Window, m_Context);
    }
}

void SdlGlContext::GetDrawableSize(uint32_t* width, uint32_t* height)
{
    // These are pixels, which can differ from the window's size on high-density displays.
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    *width = static_cast<uint32_t>(w > 0 ? w : 0);
    *height = static_cast<uint32_t>(h > 0 ? h : 0);
}

void SdlGlContext::Swap()
{
    SDL_GL_SwapWindow(m_Window);
}

} // namespace vx::platform::gfx
