// Textured quads per second: the engine (render context and batcher on the OpenGL device, headless; and the
// whole draw operation, CRenderer::DrawTexture of one texture) against SDL2's batching SDL_Renderer on
// OpenGL, both on llvmpipe in this one process, with the same texture, positions and target size. Each frame
// ends synchronised on both sides.

#include "vx/core/TimeSystem.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/RenderContext.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include "support/ResourceManagerScope.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{

namespace gfx = vx::platform::gfx;
using vx::graphics::CD3D9Batcher;
using vx::graphics::CD3D9DeviceHolder;
using vx::graphics::CRenderContext;
using vx::graphics::CVertex;

constexpr int s_TargetWidth = 1024;
constexpr int s_TargetHeight = 768;
constexpr int s_TextureSize = 32;

// Both sides rasterise with the same number of llvmpipe threads unless the caller chose one.
const bool s_Environment = []
{
    setenv("LP_NUM_THREADS", "4", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}();

std::vector<uint32_t> TextureTexels()
{
    std::vector<uint32_t> texels(s_TextureSize * s_TextureSize);
    for (int i = 0; i < s_TextureSize * s_TextureSize; ++i)
    {
        texels[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    }
    return texels;
}

std::vector<SDL_Point> Positions(int count, int size)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> x(0, s_TargetWidth - size);
    std::uniform_int_distribution<int> y(0, s_TargetHeight - size);
    std::vector<SDL_Point> positions(count);
    for (SDL_Point& p : positions)
    {
        p = {x(random), y(random)};
    }
    return positions;
}

void UseHeadlessDevice()
{
    gfx::PlatformConfig config;
    config.backend = gfx::Backend::Headless;
    config.drawableWidth = s_TargetWidth;
    config.drawableHeight = s_TargetHeight;
    CD3D9DeviceHolder::Instance().ReleaseDevice();
    CD3D9DeviceHolder::SetPlatform(config);
}

class CEngineSide
{
public:
    CEngineSide()
    {
        UseHeadlessDevice();
        CD3D9DeviceHolder& holder = CD3D9DeviceHolder::Instance();
        m_Ready = holder.CreateOrResetDevice(0, 0, 0, false) && m_Batcher.InitDeviceState();
        if (!m_Ready)
        {
            return;
        }
        gfx::Device& device = *holder.m_Device;
        device.CreateTexture(s_TextureSize, s_TextureSize, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed,
                             &m_Texture);
        gfx::LockedRect locked;
        m_Texture->LockRect(0, &locked, nullptr, gfx::LockDiscard);
        const std::vector<uint32_t> texels = TextureTexels();
        std::memcpy(locked.bits, texels.data(), texels.size() * 4);
        m_Texture->UnlockRect(0);
    }

    ~CEngineSide()
    {
        m_Texture = nullptr;
        CD3D9DeviceHolder::Instance().ReleaseDevice();
    }

    bool Ready() const { return m_Ready; }

    void Frame(const std::vector<SDL_Point>& positions, int size)
    {
        m_Batcher.BeginScene();
        m_Context.Reset();
        m_Batcher.SetBlendMode(vx::graphics::BlendNormal);
        m_Batcher.SetStageTexture(0, m_Texture.Get());
        const float s = static_cast<float>(size);
        for (const SDL_Point& p : positions)
        {
            const float l = static_cast<float>(p.x);
            const float t = static_cast<float>(p.y);
            CVertex v[6] = {
                {l, t, 0, 1, 0xFFFFFFFFu, 0, 0, 0},         {l + s, t, 0, 1, 0xFFFFFFFFu, 0, 1, 0},
                {l, t + s, 0, 1, 0xFFFFFFFFu, 0, 0, 1},     {l + s, t, 0, 1, 0xFFFFFFFFu, 0, 1, 0},
                {l + s, t + s, 0, 1, 0xFFFFFFFFu, 0, 1, 1}, {l, t + s, 0, 1, 0xFFFFFFFFu, 0, 0, 1}};
            uint32_t count = 6;
            m_Context.TransformAndClip(v, count, false, 6);
            m_Batcher.PushVertices(vx::graphics::TriangleList, v, count);
        }
        m_Batcher.EndScene(); // waits on the event query
    }

private:
    bool m_Ready = false;
    CD3D9Batcher m_Batcher;
    CRenderContext m_Context;
    gfx::Ref<gfx::Texture> m_Texture;
};

// The same quads through the renderer's draw operation: colour guard, texture state, the surface's device
// texture and its use-list touch, the rectangle builder and the clip.
class CDrawTextureSide
{
public:
    CDrawTextureSide() : m_Factory(vx::core::CTimeSystem::Instance())
    {
        UseHeadlessDevice();
        g_GraphicsFactory = &m_Factory;
        m_Renderer.m_Width = s_TargetWidth;
        m_Renderer.m_Height = s_TargetHeight;
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = s_TargetWidth;
        m_Renderer.m_Height = s_TargetHeight;
        auto* surface = new vx::graphics::CSurface(s_TextureSize, s_TextureSize, 0);
        surface->SetFlags(vx::graphics::CSurface::FlagOwnPixels);
        surface->AllocatePixels();
        const std::vector<uint32_t> texels = TextureTexels();
        std::memcpy(surface->GetPixels(), texels.data(), texels.size() * 4);
        m_Texture = std::make_unique<vx::graphics::CTexture>(surface, nullptr, nullptr);
        m_Ready = CD3D9DeviceHolder::Instance().m_Device && surface->GetD3DTexture();
    }

    ~CDrawTextureSide()
    {
        m_Texture.reset();
        m_Factory.Update();
        g_GraphicsFactory = nullptr;
        CD3D9DeviceHolder::Instance().ReleaseDevice();
    }

    bool Ready() const { return m_Ready; }

    void Frame(const std::vector<SDL_Point>& positions, int size)
    {
        vx::core::CTimeSystem::Instance().Advance();
        m_Renderer.BeginFrame();
        const float s = static_cast<float>(size);
        const vx::core::CColor white;
        for (const SDL_Point& p : positions)
        {
            m_Renderer.DrawTexture(m_Texture.get(), {static_cast<float>(p.x), static_cast<float>(p.y), s, s},
                                   0, white);
        }
        m_Renderer.GetBatcher().EndScene(); // waits on the event query
    }

private:
    bool m_Ready = false;
    vx::test::CResourceManagerScope m_Resources; // the factory registers with a manager
    vx::graphics::CGraphicsFactory m_Factory;
    vx::graphics::CRenderer m_Renderer;
    std::unique_ptr<vx::graphics::CTexture> m_Texture;
};

class CSdlSide
{
public:
    CSdlSide()
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1"); // naming a driver turns batching off otherwise
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            return;
        }
        m_Window = SDL_CreateWindow("bench", 0, 0, s_TargetWidth, s_TargetHeight,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_Renderer =
            m_Window ? SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                     : nullptr;
        if (!m_Renderer)
        {
            return;
        }
        m_GlContext = SDL_GL_GetCurrentContext();
        m_Target = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     s_TargetWidth, s_TargetHeight);
        m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      s_TextureSize, s_TextureSize);
        const std::vector<uint32_t> texels = TextureTexels();
        SDL_UpdateTexture(m_Texture, nullptr, texels.data(), s_TextureSize * 4);
        SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(m_Texture, SDL_ScaleModeLinear);
    }

    ~CSdlSide()
    {
        if (m_Renderer)
        {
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

    bool Ready() const { return m_Texture && m_Target; }

    void Frame(const std::vector<SDL_Point>& positions, int size)
    {
        // The engine's device makes its own context current behind SDL's back, and SDL skips a MakeCurrent
        // of the context it believes current: drop it first, so SDL never draws into the engine's context.
        SDL_GL_MakeCurrent(m_Window, nullptr);
        SDL_GL_MakeCurrent(m_Window, m_GlContext);
        SDL_SetRenderTarget(m_Renderer, m_Target);
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_Renderer);
        for (const SDL_Point& p : positions)
        {
            const SDL_Rect destination{p.x, p.y, size, size};
            SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &destination);
        }
        SDL_RenderFlush(m_Renderer);
        const SDL_Rect one{0, 0, 1, 1};
        uint32_t pixel = 0;
        SDL_RenderReadPixels(m_Renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }

private:
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_GLContext m_GlContext = nullptr;
    SDL_Texture* m_Target = nullptr;
    SDL_Texture* m_Texture = nullptr;
};

// Pixels of the engine's back buffer that are not black.
size_t CountLit()
{
    const std::vector<uint8_t> frame = CD3D9DeviceHolder::Instance().m_Device->CaptureBackBuffer();
    size_t lit = 0;
    for (size_t i = 0; i < frame.size(); i += 4)
    {
        lit += (frame[i] | frame[i + 1] | frame[i + 2]) != 0;
    }
    return lit;
}

// Alternates one engine frame and one SDL frame per iteration and reports both rates and their ratio.
template <typename Engine> void BatchedQuads(benchmark::State& state)
{
    const int quads = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const std::vector<SDL_Point> positions = Positions(quads, size);
    CSdlSide sdl;
    Engine engine;
    if (!sdl.Ready() || !engine.Ready())
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    engine.Frame(positions, size); // warm both: shader compiles, first allocations
    sdl.Frame(positions, size);
    engine.Frame(positions, size);
    if (CountLit() < s_TargetWidth * s_TargetHeight / 2)
    {
        state.SkipWithError("the engine drew nothing");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double sdlSeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        engine.Frame(positions, size);
        const auto middle = Clock::now();
        sdl.Frame(positions, size);
        const auto end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        sdlSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double frames = static_cast<double>(state.iterations());
    const double engineRate = quads * frames / engineSeconds;
    const double sdlRate = quads * frames / sdlSeconds;
    state.counters["engine_quads_per_s"] = engineRate;
    state.counters["sdl_quads_per_s"] = sdlRate;
    state.counters["ratio"] = engineRate / sdlRate;
}

BENCHMARK(BatchedQuads<CEngineSide>)
    ->Name("BatchedQuads")
    ->Args({10000, 32})
    ->Args({2000, 128})
    ->ArgNames({"quads", "size"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BatchedQuads<CDrawTextureSide>)
    ->Name("DrawTexture")
    ->Args({10000, 32})
    ->Args({2000, 128})
    ->ArgNames({"quads", "size"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
