// Textured quads per second: the engine (render context and batcher on the OpenGL device, headless; and the
// whole draw operation, CRenderer::DrawTexture of one texture) against SDL2's batching SDL_Renderer on
// OpenGL, both on llvmpipe in this one process, with the same texture, positions and target size. Each frame
// ends synchronised on both sides. "ClipObjects" runs one clip of image objects (Update and Render, small
// quads so that the CPU side shows) against SDL_RenderCopyEx of the same rotated quads, with the engine's
// heap allocations per frame. "Particles" steps and draws full particle systems of small turned, tinted
// quads against SDL_RenderCopyEx of the same quads in the same colours, with allocations per frame.

#include "AllocationCounter.h"
#include "AlternatePasses.h"
#include "SdlPeer.h"
#include "support/FactoryTestSupport.h"
#include "support/ManualClock.h"
#include "vx/anim/Clip.h"
#include "vx/anim/ImageObject.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/RenderContext.h"
#include "vx/graphics/ParticleSystem.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/res/ResourceNames.h"
#include "vx/anim/ClipsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"

#include "support/ResourceManagerScope.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace gfx = vx::platform::gfx;
using vx::graphics::CD3D9Batcher;
using vx::graphics::CD3D9DeviceHolder;
using vx::graphics::CRenderContext;
using vx::graphics::CVertex;
using CSdlSide = vx::bench::CSdlPeer;
using SRotatedQuad = vx::bench::CSdlPeer::SRotatedQuad;
using STintedQuad = vx::bench::CSdlPeer::STintedQuad;

constexpr int s_TargetWidth = vx::bench::PeerTargetWidth;
constexpr int s_TargetHeight = vx::bench::PeerTargetHeight;
constexpr int s_TextureSize = 32;
constexpr int s_ClipObjectSize = 8;
constexpr int s_ParticleSize = 16;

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
        const std::vector<uint32_t> texels = vx::bench::PeerTexels(s_TextureSize);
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

// A renderer on the headless device with the graphics factory installed and one still texture.
class CRendererRig
{
public:
    explicit CRendererRig(int textureSize) : m_Factory(vx::core::CTimeSystem::Instance())
    {
        UseHeadlessDevice();
        g_GraphicsFactory = &m_Factory;
        m_Renderer.m_Width = s_TargetWidth;
        m_Renderer.m_Height = s_TargetHeight;
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = s_TargetWidth;
        m_Renderer.m_Height = s_TargetHeight;
        auto* surface = new vx::graphics::CSurface(textureSize, textureSize, 0);
        surface->SetFlags(vx::graphics::CSurface::FlagOwnPixels);
        surface->AllocatePixels();
        const std::vector<uint32_t> texels = vx::bench::PeerTexels(textureSize);
        std::memcpy(surface->GetPixels(), texels.data(), texels.size() * 4);
        m_Texture = std::make_unique<vx::graphics::CTexture>(surface, nullptr, nullptr);
        m_Ready = CD3D9DeviceHolder::Instance().m_Device && surface->GetD3DTexture();
    }

    ~CRendererRig()
    {
        m_Texture.reset();
        m_Factory.Update();
        g_GraphicsFactory = nullptr;
        CD3D9DeviceHolder::Instance().ReleaseDevice();
    }

    bool Ready() const { return m_Ready; }
    vx::graphics::CRenderer& Renderer() { return m_Renderer; }
    vx::graphics::CTexture* Texture() const { return m_Texture.get(); }

private:
    bool m_Ready = false;
    vx::test::CResourceManagerScope m_Resources; // factories register with a manager
    vx::graphics::CGraphicsFactory m_Factory;
    vx::graphics::CRenderer m_Renderer;
    std::unique_ptr<vx::graphics::CTexture> m_Texture;
};

// A renderer rig whose frames run on a manual clock, 16 ms a frame, counting the heap allocations of the
// work each frame draws (the rest of the frame is the batcher's end of the scene).
class CManualFrames
{
public:
    explicit CManualFrames(int textureSize) : m_Rig(textureSize) {}

    bool Ready() const { return m_Rig.Ready(); }
    CRendererRig& Rig() { return m_Rig; }
    vx::core::CTimeSystem& Time() { return m_Time; }

    template <typename Work> void Frame(const Work& work)
    {
        m_Clock.Advance(16);
        m_Time.Advance();
        vx::graphics::CRenderer& renderer = m_Rig.Renderer();
        renderer.BeginFrame();
        const uint64_t before = vx::bench::AllocationCount();
        work(renderer);
        m_WorkAllocations += vx::bench::AllocationCount() - before;
        renderer.GetBatcher().EndScene(); // waits on the event query
    }

    // Heap allocations of the frames' work since the last call.
    uint64_t TakeWorkAllocations() { return std::exchange(m_WorkAllocations, 0); }

private:
    CRendererRig m_Rig;
    vx::test::CManualClock m_Clock;
    vx::core::CTimeSystem m_Time{m_Clock};
    uint64_t m_WorkAllocations = 0;
};

// The same quads through the renderer's draw operation: colour guard, texture state, the surface's device
// texture and its use-list touch, the rectangle builder and the clip.
class CDrawTextureSide
{
public:
    bool Ready() const { return m_Rig.Ready(); }

    void Frame(const std::vector<SDL_Point>& positions, int size)
    {
        vx::core::CTimeSystem::Instance().Advance();
        vx::graphics::CRenderer& renderer = m_Rig.Renderer();
        renderer.BeginFrame();
        const float s = static_cast<float>(size);
        const vx::core::CColor white;
        for (const SDL_Point& p : positions)
        {
            renderer.DrawTexture(m_Rig.Texture(), {static_cast<float>(p.x), static_cast<float>(p.y), s, s}, 0,
                                 white);
        }
        renderer.GetBatcher().EndScene(); // waits on the event query
    }

private:
    CRendererRig m_Rig{s_TextureSize};
};

// One relative-mode clip over the target whose image objects each loop through three keypoints: a half
// turn out along a short way and a half turn back, 2 s a round; the clip's clock runs 16 ms a frame.
class CClipObjectsSide
{
public:
    explicit CClipObjectsSide(int objects)
    {
        g_ClipsFactory = &m_Clips;
        std::mt19937 random(4321);
        std::uniform_real_distribution<float> x(20.0f, s_TargetWidth - 60.0f);
        std::uniform_real_distribution<float> y(20.0f, s_TargetHeight - 40.0f);
        const std::string corners = "-4 -4 4 -4 4 4 -4 4";
        std::string xml = "<Clip x=\"0\" y=\"0\" w=\"1024\" h=\"768\">";
        for (int i = 0; i < objects; ++i)
        {
            const float px = x(random);
            const float py = y(random);
            const auto key = [&](int t, float dx, float dy, float angle, bool last)
            {
                return "<kp t=\"" + std::to_string(t) + "\" p=\"" + std::to_string(px + dx) + " " +
                       std::to_string(py + dy) + "\" py=\"" + corners + "\" a=\"" + std::to_string(angle) +
                       "\" c=\"-1\" fl=\"0\"" + (last ? "" : " itpl=\"true\"") + "/>";
            };
            xml += "<image id=\"o" + std::to_string(i) + "\" vis=\"true\" at=\"1\">" + key(0, 0, 0, 0, false) +
                   key(1000, 40, 20, std::numbers::pi_v<float>, false) +
                   key(2000, 0, 0, 2 * std::numbers::pi_v<float>, true) + "</image>";
        }
        xml += "</Clip>";
        m_Ready = m_Frames.Ready() &&
                  m_Clips.OnNewResource(
                      vx::test::CFactoryRecord(vx::res::AssetTypeClip, "objects", "objects.xml").View(),
                      vx::test::ArrayData(vx::test::XmlText(xml))) == vx::res::ResOk &&
                  m_Clip.Load(vx::IdString("objects"));
        for (const std::unique_ptr<vx::anim::CClipObject>& object : m_Clip.GetObjects())
            static_cast<vx::anim::CImageObject&>(*object).SetTexture(m_Frames.Rig().Texture());
        m_Clip.m_Position = {s_TargetWidth / 2.0f, s_TargetHeight / 2.0f};
    }

    ~CClipObjectsSide() { g_ClipsFactory = nullptr; }

    bool Ready() const { return m_Ready; }

    void Frame()
    {
        m_Frames.Frame(
            [this](vx::graphics::CRenderer& renderer)
            {
                m_Clip.Update();
                m_Clip.Render(renderer);
            });
    }

    // Heap allocations of the clip's Update and Render since the last call.
    uint64_t TakeClipAllocations() { return m_Frames.TakeWorkAllocations(); }

    // The objects as they were drawn last: the clip's placement is the identity here.
    void Quads(std::vector<SRotatedQuad>& out) const
    {
        out.clear();
        for (const std::unique_ptr<vx::anim::CClipObject>& object : m_Clip.GetObjects())
        {
            const vx::core::CVector2 p = object->GetPosition();
            const float half = s_ClipObjectSize / 2.0f;
            out.push_back({{p.X - half, p.Y - half, 2 * half, 2 * half},
                           object->GetAngle() * 180.0 / std::numbers::pi});
        }
    }

private:
    CManualFrames m_Frames{s_ClipObjectSize};
    vx::anim::CClipsFactory m_Clips;
    vx::anim::CClip m_Clip{m_Frames.Time()};
    bool m_Ready = false;
};

// Emitters in a grid over the target, each holding a full pool of 512 particles that live a minute: one
// burst at the first step, then every step moves, turns and recolours them all.
class CParticlesSide
{
public:
    explicit CParticlesSide(int emitters)
    {
        g_ParticlesFactory = &m_Particles;
        const std::string xml = "<?xml version=\"1.0\"?>\n<particle emiter_type=\"0\" emiter_size=\"200 150\""
                                " flags=\"6144\" emission=\"512\" max_life_particles=\"512\""
                                " life_time_min=\"60000\" life_time_max=\"60000\" spread=\"6.28\""
                                " start_speed_min=\"5\" start_speed_max=\"20\" size=\"1 1 1 0 0\""
                                " spin=\"0 6.28 6.28 1 0\" start_color=\"-16256\" mid_color=\"-8339201\""
                                " end_color=\"-16256\"/>";
        bool loaded = m_Frames.Ready() &&
                      m_Particles.OnNewResource(
                          vx::test::CFactoryRecord(vx::res::AssetTypeParticlesSystem, "spray", "spray.xml").View(),
                          vx::test::ArrayData(xml)) == vx::res::ResOk;
        m_Systems.reserve(emitters);
        for (int i = 0; loaded && i < emitters; ++i)
        {
            vx::graphics::CParticleSystem& system = m_Systems.emplace_back(m_Frames.Time());
            loaded = system.Load(vx::IdString("spray"));
            system.SetTexture(m_Frames.Rig().Texture());
            // Five to a row, 200 x 192 apart.
            const auto column = static_cast<float>(i % 5);
            const auto row = static_cast<float>(i / 5);
            system.SetPosition({112.0f + 200.0f * column, 96.0f + 192.0f * row});
            system.Step(16);
            loaded = loaded && system.GetParticles().size() == vx::graphics::CParticleSystem::MaxParticles;
        }
        m_Ready = loaded;
    }

    ~CParticlesSide() { g_ParticlesFactory = nullptr; }

    bool Ready() const { return m_Ready; }

    void Frame()
    {
        m_Frames.Frame(
            [this](vx::graphics::CRenderer& renderer)
            {
                for (vx::graphics::CParticleSystem& system : m_Systems)
                {
                    system.Step(16);
                    system.Render(renderer);
                }
            });
    }

    // Heap allocations of the systems' steps and renders since the last call.
    uint64_t TakeParticleAllocations() { return m_Frames.TakeWorkAllocations(); }

    // The particles as they were drawn last.
    void Quads(std::vector<STintedQuad>& out) const
    {
        out.clear();
        const vx::core::CColor white;
        for (const vx::graphics::CParticleSystem& system : m_Systems)
        {
            for (const vx::graphics::CParticle& p : system.GetParticles())
            {
                const float half = s_ParticleSize * p.size / 2;
                const uint32_t argb = vx::graphics::CParticleSystem::ColorAtAge(p, white);
                out.push_back({{{p.position.X - half, p.position.Y - half, 2 * half, 2 * half},
                                p.spin * 180.0 / std::numbers::pi},
                               {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)}});
            }
        }
    }

    size_t Count() const
    {
        size_t count = 0;
        for (const vx::graphics::CParticleSystem& system : m_Systems)
            count += system.GetParticles().size();
        return count;
    }

private:
    CManualFrames m_Frames{s_ParticleSize};
    vx::graphics::CParticlesFactory m_Particles;
    std::vector<vx::graphics::CParticleSystem> m_Systems;
    bool m_Ready = false;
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

// Both sides' rates of items a second over the run and their ratio.
void ReportRates(benchmark::State& state, const char* engineCounter, int items, double engineSeconds,
                 double sdlSeconds)
{
    const double frames = static_cast<double>(state.iterations());
    const double engineRate = items * frames / engineSeconds;
    const double sdlRate = items * frames / sdlSeconds;
    state.counters[engineCounter] = engineRate;
    state.counters["sdl_quads_per_s"] = sdlRate;
    state.counters["ratio"] = engineRate / sdlRate;
}

// Alternates one engine frame and one SDL frame per iteration and reports both rates and their ratio.
template <typename Engine> void BatchedQuads(benchmark::State& state)
{
    const int quads = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const std::vector<SDL_Point> positions = Positions(quads, size);
    CSdlSide sdl(s_TextureSize);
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
    const vx::bench::SPairSeconds seconds = vx::bench::AlternatePasses(
        state, [&] { engine.Frame(positions, size); }, [&] { sdl.Frame(positions, size); });
    ReportRates(state, "engine_quads_per_s", quads, seconds.engine, seconds.peer);
}

// Engine and SDL times and the engine's heap allocations of a run.
struct SAlternatingRun
{
    double engineSeconds = 0;
    double sdlSeconds = 0;
    uint64_t allocations = 0;
};

// Two frames on each side: shader compiles, first allocations.
template <typename Engine, typename Quad> void WarmUp(Engine& engine, CSdlSide& sdl, std::vector<Quad>& quads)
{
    for (int warm = 0; warm < 2; ++warm)
    {
        engine.Frame();
        engine.Quads(quads);
        sdl.Frame(quads);
    }
}

// One engine frame and one SDL frame of what the engine drew per iteration; only the two frames are timed.
template <typename Engine, typename Quad>
SAlternatingRun RunAlternating(benchmark::State& state, Engine& engine, CSdlSide& sdl, std::vector<Quad>& quads)
{
    using Clock = std::chrono::steady_clock;
    SAlternatingRun run;
    for (auto _ : state)
    {
        const uint64_t before = vx::bench::AllocationCount();
        const auto start = Clock::now();
        engine.Frame();
        const auto middle = Clock::now();
        run.allocations += vx::bench::AllocationCount() - before;
        engine.Quads(quads);
        const auto sdlStart = Clock::now();
        sdl.Frame(quads);
        const auto end = Clock::now();
        run.engineSeconds += std::chrono::duration<double>(middle - start).count();
        run.sdlSeconds += std::chrono::duration<double>(end - sdlStart).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start + end - sdlStart).count());
    }
    return run;
}

// Alternates one clip frame and one SDL frame of the same rotated quads per iteration.
void ClipObjects(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    CSdlSide sdl(s_ClipObjectSize);
    CClipObjectsSide engine(objects);
    if (!sdl.Ready() || !engine.Ready())
    {
        state.SkipWithError(sdl.Ready() ? "the clip did not load" : SDL_GetError());
        return;
    }
    std::vector<SRotatedQuad> quads;
    quads.reserve(objects);
    WarmUp(engine, sdl, quads);
    engine.TakeClipAllocations();
    const SAlternatingRun run = RunAlternating(state, engine, sdl, quads);
    ReportRates(state, "engine_objects_per_s", objects, run.engineSeconds, run.sdlSeconds);
    const double frames = static_cast<double>(state.iterations());
    // The whole engine frame, and the clip's part of it (the rest is the batcher's end of the scene).
    state.counters["allocs/frame"] = static_cast<double>(run.allocations) / frames;
    state.counters["clip_allocs/frame"] = static_cast<double>(engine.TakeClipAllocations()) / frames;
}

// Alternates one frame of the particle systems and one SDL frame of the same tinted quads per iteration.
void Particles(benchmark::State& state)
{
    const int emitters = static_cast<int>(state.range(0));
    CSdlSide sdl(s_ParticleSize);
    CParticlesSide engine(emitters);
    if (!sdl.Ready() || !engine.Ready())
    {
        state.SkipWithError(sdl.Ready() ? "the emitters did not fill" : SDL_GetError());
        return;
    }
    std::vector<STintedQuad> quads;
    quads.reserve(engine.Count());
    WarmUp(engine, sdl, quads);
    engine.TakeParticleAllocations();
    const SAlternatingRun run = RunAlternating(state, engine, sdl, quads);
    ReportRates(state, "engine_particles_per_s", static_cast<int>(engine.Count()), run.engineSeconds,
                run.sdlSeconds);
    const double frames = static_cast<double>(state.iterations());
    // The whole engine frame, and the systems' part of it (the rest is the batcher's end of the scene).
    state.counters["allocs/frame"] = static_cast<double>(run.allocations) / frames;
    state.counters["particle_allocs/frame"] = static_cast<double>(engine.TakeParticleAllocations()) / frames;
}

BENCHMARK(Particles)->Arg(20)->ArgName("emitters")->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(ClipObjects)->Arg(1000)->ArgName("objects")->UseManualTime()->Unit(benchmark::kMillisecond);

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
