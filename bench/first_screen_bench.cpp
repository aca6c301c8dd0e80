// The first screen's first frame from a cold resource manager (see ColdScreen.h).
//
// Then the running first screen: the engine's application with its resources over the built "game.pack",
// its graphics on the recording device and a fake shell runs the update and render steps of each frame at
// the game's 60 frames per second. Heap allocations per frame are counted on every thread, less the blocks
// the recording device's own records of the frame hold.
#include "AllocationCounter.h"
#include "ColdScreen.h"
#include "SampleScreen.h"

#include "support/FakeSystemIntegration.h"
#include "support/PrivateDataHome.h"
#include "support/TestGraphics.h"

#include "vx/app/Application.h"
#include "vx/app/D3D9AppGraphics.h"
#include "vx/app/ResAppResources.h"
#include "vx/core/FrameLimiter.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Renderer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace
{

using namespace vx;

constexpr uint32_t kWidth = 1920;
constexpr uint32_t kHeight = 1080;

class CColdSampleScreen final : public bench::IColdScreen
{
public:
    void Build() override { m_Screen = std::make_unique<game::CSampleScreen>(core::CTimeSystem::Instance()); }
    void Draw(graphics::CRenderer& renderer) override { m_Screen->Draw(renderer); }
    void Drop() override { m_Screen = nullptr; }

private:
    std::unique_ptr<game::CSampleScreen> m_Screen;
};

void BM_FirstScreen(benchmark::State& state)
{
    bench::MeasureColdFirstFrame(state, [] { return std::make_unique<CColdSampleScreen>(); });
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
        renderer.SetSourceSize(bench::kColdSourceWidth, bench::kColdSourceHeight);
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
