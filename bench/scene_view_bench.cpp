// A scene drawn through its view every frame, as a level's screen draws it: 500 objects (250 small turned
// images, 150 clips of one turning image each and 100 areas, which draw nothing outside the developer's
// outlines) updated and rendered by CSceneView on the headless OpenGL device, against SDL_RenderCopyEx of
// the same quads, alternating one frame each. Reports both rates of drawn quads, their ratio and the
// engine's heap allocations per frame.

#include "AllocationCounter.h"
#include "SdlPeer.h"
#include "support/FactoryTestSupport.h"
#include "support/LevelSources.h"
#include "support/ManualClock.h"
#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"

#include "qe/Level.h"
#include "qe/LevelData.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/anim/ClipsFactory.h"
#include "vx/anim/ImageObject.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/Surface.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/ResourceNames.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

using SRotatedQuad = vx::bench::CSdlPeer::SRotatedQuad;

constexpr int s_Images = 250;
constexpr int s_Clips = 150;
constexpr int s_Areas = 100;
// The same 8 must hold in three places: the size written for the images, the spin clip's corners
// at -4 and 4 around its position, and the rectangles Quads hands to SDL. Change it alone and the
// clips no longer match the peer's quads.
constexpr int s_QuadSize = 8;

// One image turning a full round and back along a short way, 2 s a round, looping.
const char* const s_SpinClip = "<Clip x=\"0\" y=\"0\" w=\"16\" h=\"16\"><image id=\"o\" vis=\"true\" at=\"1\">"
                               "<kp t=\"0\" p=\"8 8\" py=\"-4 -4 4 -4 4 4 -4 4\" a=\"0\" c=\"-1\" fl=\"0\" itpl=\"true\"/>"
                               "<kp t=\"1000\" p=\"12 10\" py=\"-4 -4 4 -4 4 4 -4 4\" a=\"3.14159\" c=\"-1\" fl=\"0\" "
                               "itpl=\"true\"/>"
                               "<kp t=\"2000\" p=\"8 8\" py=\"-4 -4 4 -4 4 4 -4 4\" a=\"6.28318\" c=\"-1\" fl=\"0\"/>"
                               "</image></Clip>";

// The fixed seed gives the same scene on each run, so timings of different runs compare like with
// like. The draws share one generator in sequence, so adding a draw or reordering the loops moves
// the objects that follow.
std::string SceneObjects()
{
    std::mt19937 random(2468);
    // The margins keep the shapes inside the target. An area's left edge is at most width - 40,
    // which puts its right corners at width - 20; a clip's image travels at most 12 units from the
    // clip's offset, plus its own half size.
    std::uniform_int_distribution<int> x(20, vx::bench::PeerTargetWidth - 40);
    std::uniform_int_distribution<int> y(20, vx::bench::PeerTargetHeight - 40);
    std::uniform_real_distribution<float> angle(0.0f, 2 * std::numbers::pi_v<float>);
    std::string objects;
    const auto offset = [&] { return "offset=\"" + std::to_string(x(random)) + " " + std::to_string(y(random)) + "\""; };
    for (int i = 0; i < s_Images; ++i)
        objects += "<image id=\"image" + std::to_string(i) + "\" image_id=\"none\" " + offset() + " size=\"" +
                   std::to_string(s_QuadSize) + " " + std::to_string(s_QuadSize) + "\" angle=\"" +
                   std::to_string(angle(random)) + "\"/>";
    for (int i = 0; i < s_Clips; ++i)
        objects += "<clip id=\"clip" + std::to_string(i) + "\" clip_id=\"spin\" animation_flags=\"1\" " + offset() +
                   " size=\"16 16\"/>";
    for (int i = 0; i < s_Areas; ++i)
    {
        // The corner is drawn once and kept, because the four points must share it. Calling
        // offset() for each point would scatter them.
        const int left = x(random), top = y(random);
        objects += "<area id=\"area" + std::to_string(i) + "\">";
        for (const auto& [dx, dy] : {std::pair{0, 0}, {20, 0}, {20, 20}, {0, 20}})
            objects += "<point offset=\"" + std::to_string(left + dx) + " " + std::to_string(top + dy) + "\"/>";
        objects += "</area>";
    }
    return objects;
}

// The scene of one level on the headless device, its images and its clips' images on one small texture,
// shown by a view of the target's size; its frames run on a manual clock, 16 ms a frame.
class CSceneViewSide
{
public:
    // A failed step returns early and leaves m_Ready false instead of throwing, so the destructor
    // still runs and undoes the global settings made in the first two lines.
    CSceneViewSide()
    {
        g_ClipsFactory = &m_Clips;
        qe::CAreaObject::ResetOutlineSetting(false); // as a player's game runs: no developer outlines
        // The device is tested first, so the clip is registered only when there is one.
        // Registering must come before the level loads and its first frame, since the scene's
        // clips refer to "spin" by id.
        if (!m_Rendering.Graphics().HasDevice() ||
            m_Clips.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeClip, "spin", "spin.xml").View(),
                                  vx::test::ArrayData(vx::test::XmlText(s_SpinClip))) != vx::res::ResOk)
            return;
        const std::string path = m_Sources.WriteLevel(
            "view", vx::test::LevelXml("View", "", {"S"}),
            {{"S", vx::test::SceneXml("S", "guid=\"S1\" flags=\"1\" size=\"1024 768\"", SceneObjects())}});
        m_Data = std::make_unique<qe::CLevelData>(m_Sources.Providers(), m_Time);
        if (!m_Data->Load(vx::CPathString(vx::misc::Utf8ToWide(path))))
            return;
        m_Level = m_Data->CreateLevel(nullptr);
        m_Scene = m_Level->GetScenes().front().get();
        m_Texture = MakeTexture();
        // A view as large as the target keeps scene units equal to pixels. Quads depends on this,
        // as it passes scene positions to SDL unchanged.
        m_View.GetController().m_ViewSize = {float(vx::bench::PeerTargetWidth), float(vx::bench::PeerTargetHeight)};
        m_View.SetScene(m_Scene);
        // This has to precede the loop below: until a frame has run, the clip objects have no
        // inner images to give the texture to.
        Frame(); // builds the clips
        // Images and clips alike end up on one texture. Areas match neither cast and are passed
        // over. The static cast holds only while the spin clip contains nothing but images;
        // another kind of object in it would need a check here.
        for (const std::unique_ptr<qe::CSceneObject>& object : m_Scene->GetObjects())
        {
            if (auto* image = dynamic_cast<qe::CImageObject*>(object.get()))
                image->SetImage(m_Texture);
            else if (auto* clip = dynamic_cast<qe::CClipObject*>(object.get()))
                for (const std::unique_ptr<vx::anim::CClipObject>& inner : clip->GetClip().GetObjects())
                    static_cast<vx::anim::CImageObject&>(*inner).SetTexture(m_Texture);
        }
        m_Ready = true;
    }

    // The order follows who points at whom: the view lets go of the scene before the level that
    // owns it is destroyed, and the level goes before its data. The global pointer is cleared
    // while m_Clips still exists, since members are destroyed after this body.
    ~CSceneViewSide()
    {
        m_View.SetScene(nullptr);
        m_Level.reset();
        m_Data.reset();
        g_ClipsFactory = nullptr;
        qe::CAreaObject::ResetOutlineSetting(std::nullopt);
    }

    bool Ready() const { return m_Ready; }

    // The clock moves before the time system reads it, so the update sees a step of 16 ms. A full
    // turn of the clip at 2000 ms thus takes 125 frames.
    void Frame()
    {
        m_Clock.Advance(16);
        m_Time.Advance();
        vx::graphics::CRenderer& renderer = m_Rendering.Renderer();
        renderer.BeginFrame();
        // Only the view's update and render lie between the two readings. Allocations made by
        // beginning or ending the frame are left out, though their time is part of what the
        // benchmark measures.
        const uint64_t before = vx::bench::AllocationCount();
        m_View.Update();
        m_View.Render(renderer);
        m_Allocations += vx::bench::AllocationCount() - before;
        renderer.GetBatcher().EndScene(); // waits on the event query
    }

    // Heap allocations of the view's updates and renders since the last call.
    uint64_t TakeAllocations() { return std::exchange(m_Allocations, 0); }

    // The quads the scene drew last: the view's mapping is the identity.
    void Quads(std::vector<SRotatedQuad>& out) const
    {
        // Clearing keeps the vector's capacity, so later frames refill it without growing it.
        out.clear();
        constexpr float half = s_QuadSize / 2.0f;
        // Converts a centre and radians to a corner rectangle and degrees, as SDL expects. A
        // centre of (100, 50) with angle pi / 2 becomes the rectangle (96, 46, 8, 8) turned by 90.
        const auto add = [&](vx::core::CVector2 centre, float radians)
        { out.push_back({{centre.X - half, centre.Y - half, 2 * half, 2 * half}, radians * 180.0 / std::numbers::pi}); };
        for (const std::unique_ptr<qe::CSceneObject>& object : m_Scene->GetObjects())
        {
            if (const auto* image = dynamic_cast<const qe::CImageObject*>(object.get()))
                add(image->GetPosition(), image->GetAngle());
            else if (const auto* clip = dynamic_cast<const qe::CClipObject*>(object.get()))
                for (const std::unique_ptr<vx::anim::CClipObject>& inner : clip->GetClip().GetObjects())
                    add(inner->GetPosition(), inner->GetAngle());
        }
    }

private:
    vx::graphics::CTexture* MakeTexture()
    {
        vx::graphics::CTexture* texture = m_Rendering.Still(s_QuadSize, s_QuadSize, "bench_quad");
        vx::graphics::CSurface& surface = *texture->m_Surface;
        surface.SetFlags(vx::graphics::CSurface::FlagOwnPixels);
        surface.AllocatePixels();
        const std::vector<uint32_t> texels = vx::bench::PeerTexels(s_QuadSize);
        // One copy fills the whole surface, which requires 4 bytes a pixel and rows without
        // padding. The pixels must be allocated before this, after the flag is set.
        std::memcpy(surface.GetPixels(), texels.data(), texels.size() * 4);
        return texture;
    }

    // Members are destroyed from the bottom up, so each one comes after those it uses: the time
    // system after its clock, the level data after the sources and the time system.
    vx::test::CResourceManagerScope m_Manager; // factories register with it
    vx::test::CTestRendering m_Rendering{vx::platform::gfx::Backend::Headless, vx::bench::PeerTargetWidth,
                                         vx::bench::PeerTargetHeight};
    vx::anim::CClipsFactory m_Clips;
    vx::test::CLevelSources m_Sources;
    vx::test::CManualClock m_Clock{1000};
    vx::core::CTimeSystem m_Time{m_Clock};
    std::unique_ptr<qe::CLevelData> m_Data;
    std::unique_ptr<qe::CLevel> m_Level;
    // Borrowed from m_Level, which owns the scene; invalid once the level is reset.
    qe::CScene* m_Scene = nullptr;
    vx::graphics::CTexture* m_Texture = nullptr;
    qe::CSceneView m_View;
    uint64_t m_Allocations = 0;
    bool m_Ready = false;
};

void SceneViewDraw(benchmark::State& state)
{
    vx::bench::CSdlPeer sdl(s_QuadSize);
    CSceneViewSide engine;
    // When both sides fail, the SDL error is the one reported.
    if (!sdl.Ready() || !engine.Ready())
    {
        state.SkipWithError(sdl.Ready() ? "the scene did not load" : SDL_GetError());
        return;
    }
    std::vector<SRotatedQuad> quads;
    for (int warm = 0; warm < 2; ++warm) // shader compiles, first allocations
    {
        engine.Frame();
        engine.Quads(quads);
        sdl.Frame(quads);
    }
    // 250 images and 150 clips of one image each must give 400 quads. Without this check a scene
    // that lost objects would still produce plausible rates.
    if (quads.size() != s_Images + s_Clips)
    {
        state.SkipWithError("the scene lacks images or clips");
        return;
    }
    // Drops the allocations counted during construction and the warm frames, so the counter at the
    // end covers measured frames only.
    engine.TakeAllocations();

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, sdlSeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        engine.Frame();
        const auto middle = Clock::now();
        engine.Quads(quads);
        // Collecting the quads falls between the two timed spans and is charged to neither side.
        // It must follow the engine's frame, so that SDL draws the positions just rendered.
        const auto sdlStart = Clock::now();
        sdl.Frame(quads);
        const auto end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        sdlSeconds += std::chrono::duration<double>(end - sdlStart).count();
        // The reported iteration time is the sum of both sides: 2 ms for the engine and 3 ms for
        // SDL show as 5 ms. The engine's own time is in the "ms/frame" counter.
        state.SetIterationTime(std::chrono::duration<double>(middle - start + end - sdlStart).count());
    }
    const double frames = double(state.iterations());
    const double drawn = double(quads.size()) * frames;
    state.counters["engine_quads_per_s"] = drawn / engineSeconds;
    state.counters["sdl_quads_per_s"] = drawn / sdlSeconds;
    // Both sides draw the same quads, so the ratio of times equals the ratio of rates. Above 1 the
    // engine is faster: 6 s for SDL against 3 s gives 2.
    state.counters["ratio"] = sdlSeconds / engineSeconds;
    state.counters["ms/frame"] = engineSeconds * 1e3 / frames;
    state.counters["view_allocs/frame"] = double(engine.TakeAllocations()) / frames;
}
BENCHMARK(SceneViewDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
