/*
 * Makes an OpenGL 3.3 core context through EGL without any surface, and destroys it with its
 * object. Create leaves the new context current on the calling thread, and Activate makes it
 * current again if another has replaced it. The drawable size is reported as 0 by 0.
 */
#include "platform/gfx/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace vx::platform::gfx
{

std::unique_ptr<EglContext> EglContext::Create()
{
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // EGL starts each thread on OpenGL ES, so eglBindAPI must come before eglCreateContext.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API))
    {
        std::fprintf(stderr, "EGL surfaceless display unavailable: 0x%x\n", eglGetError());
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        std::fprintf(stderr, "EGL context creation failed: 0x%x\n", eglGetError());
        // The context exists here when only eglMakeCurrent failed. It is destroyed after the
        // message because another EGL call would overwrite the error code.
        if (context != EGL_NO_CONTEXT)
        {
            eglDestroyContext(display, context);
        }
        return nullptr;
    }
    return std::unique_ptr<EglContext>(new EglContext(display, context));
}

EglContext::~EglContext()
{
    // EGL defers destroying a context that is still current, so it is unbound first.
    if (eglGetCurrentContext() == m_Context)
    {
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(m_Display, m_Context);
}

void EglContext::Activate()
{
    if (eglGetCurrentContext() != m_Context)
    {
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context);
    }
}

void EglContext::GetDrawableSize(uint32_t* width, uint32_t* height)
{
    *width = 0;
    *height = 0;
}

} // namespace vx::platform::gfx
