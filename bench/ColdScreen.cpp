/*
 * Times a screen's first frame from a cold start, phase by phase, beside libpng decoding three
 * pictures held in memory. Each iteration builds its own resource manager, factories and packages,
 * takes a time stamp between phases, and adds the differences to sums that become mean counters
 * after the loop. The order inside an iteration matters: factories are installed in globals before
 * the screen is made, and the screen is dropped before its packages are released.
 */
#include "ColdScreen.h"

#include "support/BinaryFiles.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGraphics.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/StringsFactory.h"

#include <png.h>

#include <chrono>
#include <vector>

namespace vx::bench
{
namespace
{

using Clock = std::chrono::steady_clock;

constexpr uint32_t kWidth = 1920;
constexpr uint32_t kHeight = 1080;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Decodes every picture to RGBA; the bytes touched, so nothing is optimised away.
size_t DecodeWithLibpng(const std::vector<std::vector<uint8_t>>& pictures)
{
    // The sum depends on decoded bytes, so the caller can hand it to DoNotOptimize and the
    // decoding has to happen. A picture that fails to decode adds nothing and raises no error.
    size_t total = 0;
    for (const std::vector<uint8_t>& bytes : pictures)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            continue;
        // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer from it: a 10
        // x 10 picture in RGBA needs 400 bytes.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            total += pixels.size() + pixels[pixels.size() / 2];
    }
    return total;
}

} // namespace

void MeasureColdFirstFrame(benchmark::State& state, const std::function<std::unique_ptr<IColdScreen>()>& make)
{
    // Made once, outside the loop, so creating the device counts in no phase.
    test::CTestGraphics graphics(platform::gfx::Backend::Headless, kWidth, kHeight);
    if (!graphics.HasDevice())
    {
        state.SkipWithError("no headless OpenGL device");
        return;
    }
    // Read ahead of the loop, so the peer's time holds decoding only and no file access.
    const std::vector<std::vector<uint8_t>> pictures = {
        test::ReadBinaryFile(VX_BENCH_GENERATED "/images/bg_meadow.png"),
        test::ReadBinaryFile(VX_BENCH_GENERATED "/images/windmill_frames.png"),
        test::ReadBinaryFile(VX_BENCH_GENERATED "/fonts/font_text.png")};
    double registerMs = 0, loadMs = 0, frameMs = 0, unloadMs = 0, peerMs = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        // The manager and everything below it are locals of the iteration: they are destroyed in
        // reverse order at its end, after the last time stamp, so that the next iteration starts
        // anew and their destruction enters no counter.
        test::CResourceManagerScope manager;
        graphics::CGraphicsFactory factory(core::CTimeSystem::Instance());
        res::CStringsFactory strings(IdString("en"));
        graphics::CFontsFactory fonts;
        anim::CClipsFactory clips;
        graphics::CParticlesFactory particles;
        g_ClipsFactory = &clips;
        g_ParticlesFactory = &particles;
        g_GraphicsFactory = &factory;
        g_StringsFactory = &strings;
        g_FontsFactory = &fonts;
        const std::unique_ptr<IColdScreen> screen = make();
        fs::CGamePackManager packs;
        fs::CFileAccessProviders::SRoots roots;
        roots.workingDir = CPathString(u"" VX_GAME_DIR);
        const fs::CFileAccessProviders providers(roots, packs);
        packs.Init(providers);
        packs.SetPackageRegistrar(g_ResourceManager);
        packs.RegisterPackages(res::GamePackName);
        const Clock::time_point registered = Clock::now();

        res::CPackagesHolder holder;
        holder.SetPackages(res::MainPackageName.Text());
        holder.WaitForPackages();
        const Clock::time_point loaded = Clock::now();

        graphics::CRenderer renderer;
        renderer.InitGraphics();
        renderer.m_Width = kWidth;
        renderer.m_Height = kHeight;
        renderer.DisableAspectKeeping();
        // With aspect keeping off, each axis scales on its own: 1920 / 2730 is about 0.7033 and
        // 1080 / 1536 about 0.7031, so the picture is hardly distorted.
        renderer.SetSourceSize(kColdSourceWidth, kColdSourceHeight);
        screen->Build();
        renderer.BeginFrame();
        screen->Draw(renderer);
        renderer.GetBatcher().EndScene();
        // Capturing before the time stamp makes the phase include the finished pixels, not just
        // the queued draw calls.
        benchmark::DoNotOptimize(graphics.Gl().CaptureBackBuffer());
        const Clock::time_point drawn = Clock::now();

        screen->Drop();
        holder.ReleasePackages();
        packs.UnregisterPackages(res::GamePackName);
        factory.Update();
        g_GraphicsFactory = nullptr;
        g_ParticlesFactory = nullptr;
        g_StringsFactory = nullptr;
        g_FontsFactory = nullptr;
        const Clock::time_point unloaded = Clock::now();

        benchmark::DoNotOptimize(DecodeWithLibpng(pictures));
        const Clock::time_point decoded = Clock::now();

        // Each phase starts at the stamp that ended the one before, so the four engine phases
        // leave no gap and add up to total_ms; the peer's time stays out of it.
        registerMs += Ms(start, registered);
        loadMs += Ms(registered, loaded);
        frameMs += Ms(loaded, drawn);
        unloadMs += Ms(drawn, unloaded);
        peerMs += Ms(unloaded, decoded);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["register_ms"] = registerMs / n;
    state.counters["load_ms"] = loadMs / n;
    state.counters["first_frame_ms"] = frameMs / n;
    state.counters["unload_ms"] = unloadMs / n;
    state.counters["total_ms"] = (registerMs + loadMs + frameMs + unloadMs) / n;
    state.counters["peer_libpng_ms"] = peerMs / n;
    // Both sums cover the same iterations, so their ratio equals that of the means: 40 ms against
    // 10 ms gives 4. A peer sum of zero reports 0 rather than dividing.
    state.counters["frame_over_peer"] = peerMs > 0 ? frameMs / peerMs : 0;
}

} // namespace vx::bench
