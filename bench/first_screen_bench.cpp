// The first screen from a cold resource manager: register "game.pack", finish "main_package", draw and
// capture the first frame at 1920 x 1080 (every texture decoded and uploaded), unload. The peer is libpng's
// simplified API decoding the same three pictures (background, windmill strip, font sheet) from memory.
//
// Then the running first screen: the engine's application with its resources over the built "game.pack",
// its graphics on the recording device and a fake shell runs the update and render steps of each frame at
// the game's 60 frames per second. Heap allocations per frame are counted on every thread, less the blocks
// the recording device's own records of the frame hold.
#include "AllocationCounter.h"
#include "SampleScreen.h"

#include "support/BinaryFiles.h"
#include "support/FakeSystemIntegration.h"
#include "support/PrivateDataHome.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGraphics.h"

#include "vx/app/Application.h"
#include "vx/app/D3D9AppGraphics.h"
#include "vx/app/ResAppResources.h"
#include "vx/core/FrameLimiter.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/anim/ClipsFactory.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/StringsFactory.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

using namespace vx;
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
    size_t total = 0;
    for (const std::vector<uint8_t>& bytes : pictures)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            continue;
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            total += pixels.size() + pixels[pixels.size() / 2];
    }
    return total;
}

void BM_FirstScreen(benchmark::State& state)
{
    test::CTestGraphics graphics(platform::gfx::Backend::Headless, kWidth, kHeight);
    if (!graphics.HasDevice())
    {
        state.SkipWithError("no headless OpenGL device");
        return;
    }
    const std::vector<std::vector<uint8_t>> pictures = {
        test::ReadBinaryFile(VX_BENCH_GENERATED "/images/bg_meadow.png"),
        test::ReadBinaryFile(VX_BENCH_GENERATED "/images/windmill_frames.png"),
        test::ReadBinaryFile(VX_BENCH_GENERATED "/fonts/font_text.png")};
    double registerMs = 0, loadMs = 0, frameMs = 0, unloadMs = 0, peerMs = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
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
        renderer.SetSourceSize(2730, 1536);
        auto screen = std::make_unique<game::CSampleScreen>(core::CTimeSystem::Instance());
        renderer.BeginFrame();
        screen->Draw(renderer);
        renderer.GetBatcher().EndScene();
        benchmark::DoNotOptimize(graphics.Gl().CaptureBackBuffer());
        const Clock::time_point drawn = Clock::now();

        screen = nullptr;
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
    state.counters["frame_over_peer"] = peerMs > 0 ? frameMs / peerMs : 0;
}

BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Heap blocks a record holds: its call name when longer than the string's own buffer, its arguments and
// its bytes.
uint64_t HeapBlocksOf(const platform::gfx::RecordingDevice::Record& record)
{
    const auto* begin = reinterpret_cast<const char*>(&record);
    const bool inlineName = record.call.data() >= begin && record.call.data() < begin + sizeof(record);
    return (inlineName ? 0 : 1) + (record.args.capacity() ? 1 : 0) + (record.bytes.capacity() ? 1 : 0);
}

// The game's application on the first screen, started from the game folder as the game starts.
class CRunningFirstScreen
{
public:
    CRunningFirstScreen() : m_WorkingDir(std::filesystem::current_path())
    {
        test::UsePrivateDataHome();
        std::filesystem::current_path(VX_GAME_DIR);
        m_App = std::make_unique<app::CApplication>(IdString("Windows"),
                                                    std::make_unique<app::CD3D9AppGraphics>(),
                                                    std::make_unique<app::CAppResources>());
        m_App->m_SystemIntegration = &m_Shell;
        graphics::CRenderer& renderer = m_App->GetRenderer();
        m_App->GetGraphics().InitGraphics(renderer, m_Shell);
        renderer.m_Width = kWidth;
        renderer.m_Height = kHeight;
        renderer.DisableAspectKeeping();
        renderer.SetSourceSize(2730, 1536);
        m_App->SetRootWidget(new game::CSampleScreen(core::CTimeSystem::Instance()));
        core::SetFrameLimit(60);
    }
    ~CRunningFirstScreen()
    {
        m_App.reset();
        std::filesystem::current_path(m_WorkingDir);
    }

    // One frame; the allocations of the device's records are left out of the answer.
    uint64_t Frame()
    {
        platform::gfx::RecordingDevice& device = m_Graphics.Recording();
        device.ClearRecords();
        const uint64_t before = bench::AllocationCount();
        m_App->UpdateFrame();
        m_App->RenderFrame();
        const uint64_t allocations = bench::AllocationCount() - before;
        uint64_t recorded = 0;
        for (const platform::gfx::RecordingDevice::Record& record : device.Records())
            recorded += HeapBlocksOf(record);
        m_Records += device.Records().size();
        return allocations - recorded;
    }

    uint64_t Records() const { return m_Records; }

private:
    const std::filesystem::path m_WorkingDir;
    test::CTestGraphics m_Graphics{platform::gfx::Backend::Recording, kWidth, kHeight};
    test::CFakeSystemIntegration m_Shell;
    std::unique_ptr<app::CApplication> m_App;
    uint64_t m_Records = 0;
};

void BM_FirstScreenFrames(benchmark::State& state)
{
    CRunningFirstScreen screen;
    // The first frames load every texture and grow the queues and the device's record buffer.
    for (int frame = 0; frame < 3; ++frame)
        screen.Frame();
    const uint64_t recordsBefore = screen.Records();
    uint64_t allocations = 0;
    for (auto _ : state)
        allocations += screen.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["device_records/frame"] = static_cast<double>(screen.Records() - recordsBefore) / frames;
}

BENCHMARK(BM_FirstScreenFrames)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
