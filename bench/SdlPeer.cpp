/*
 * Draws textured quads through SDL's renderer so that engine benchmarks have a peer to compare
 * with. The constructor builds window, renderer, target and texture in that order and stops at the
 * first failure of the video system, window or renderer, which leaves Ready false. Every Frame
 * overload wraps its copies in Begin, which restores SDL's context and clears the target, and End,
 * which forces the drawing to finish.
 */
#include "SdlPeer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vx::bench
{
namespace
{

// Both sides rasterise with the same number of llvmpipe threads unless the caller chose one.
const bool s_Environment = []
{
    // Set during static initialisation, ahead of the SDL start in the constructor. The last
    // argument 0 keeps a value already in the environment.
    setenv("LP_NUM_THREADS", "4", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}();

} // namespace

std::vector<uint32_t> PeerTexels(int size)
{
    std::vector<uint32_t> texels(size * size);
    for (int i = 0; i < size * size; ++i)
    {
        // The unsigned product wraps at 32 bits, and the shift clears the top byte for the fixed
        // alpha 0x80. For i = 1, 0x9E3779B1 >> 8 is 0x9E3779, giving the texel 0x809E3779.
        texels[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    }
    return texels;
}

CSdlPeer::CSdlPeer(int textureSize)
{
    // Hints come first because SDL reads them when it creates the renderer.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1"); // naming a driver turns batching off otherwise
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return;
    }
    m_Window = SDL_CreateWindow("bench", 0, 0, PeerTargetWidth, PeerTargetHeight,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    m_Renderer = m_Window ? SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                          : nullptr;
    if (!m_Renderer)
    {
        return;
    }
    // Creating the OpenGL renderer leaves its context current; it is kept here for Begin to
    // restore before each frame.
    m_GlContext = SDL_GL_GetCurrentContext();
    m_Target = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, PeerTargetWidth,
                                 PeerTargetHeight);
    m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, textureSize,
                                  textureSize);
    const std::vector<uint32_t> texels = PeerTexels(textureSize);
    // The last argument is the bytes per row: 32 texels of 4 bytes make 128.
    SDL_UpdateTexture(m_Texture, nullptr, texels.data(), textureSize * 4);
    SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_Texture, SDL_ScaleModeLinear);
}

CSdlPeer::~CSdlPeer()
{
    if (m_Renderer)
    {
        // Textures go before their renderer, as destroying the renderer frees those still attached
        // to it.
        SDL_DestroyTexture(m_Texture);
        SDL_DestroyTexture(m_Target);
        SDL_DestroyRenderer(m_Renderer);
    }
    if (m_Window)
    {
        SDL_DestroyWindow(m_Window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CSdlPeer::Frame(const std::vector<SDL_Point>& positions, int size)
{
    Begin();
    for (const SDL_Point& p : positions)
    {
        const SDL_Rect destination{p.x, p.y, size, size};
        SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &destination);
    }
    End();
}

void CSdlPeer::Frame(const std::vector<SRotatedQuad>& quads)
{
    Begin();
    for (const SRotatedQuad& quad : quads)
        SDL_RenderCopyExF(m_Renderer, m_Texture, nullptr, &quad.box, quad.degrees, nullptr, SDL_FLIP_NONE);
    End();
}

void CSdlPeer::Frame(const std::vector<STintedQuad>& quads)
{
    Begin();
    for (const STintedQuad& tinted : quads)
    {
        SDL_SetTextureColorMod(m_Texture, tinted.color.r, tinted.color.g, tinted.color.b);
        SDL_SetTextureAlphaMod(m_Texture, tinted.color.a);
        SDL_RenderCopyExF(m_Renderer, m_Texture, nullptr, &tinted.quad.box, tinted.quad.degrees, nullptr,
                          SDL_FLIP_NONE);
    }
    End();
}

void CSdlPeer::Begin()
{
    // The engine's device makes its own context current behind SDL's back, and SDL skips a MakeCurrent
    // of the context it believes current: drop it first, so SDL never draws into the engine's context.
    SDL_GL_MakeCurrent(m_Window, nullptr);
    SDL_GL_MakeCurrent(m_Window, m_GlContext);
    SDL_SetRenderTarget(m_Renderer, m_Target);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
}

void CSdlPeer::End()
{
    SDL_RenderFlush(m_Renderer);
    const SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(m_Renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

} // namespace vx::bench
