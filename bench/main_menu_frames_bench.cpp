// The running main menu: the game's application started over a fake shell from the game folder, as the
// game starts, its graphics on the recording device, runs the update and render steps of each frame at the
// game's 60 frames per second. Heap allocations per frame are counted on every thread, less the blocks the
// recording device's own records of the frame hold.
#include "AllocationCounter.h"
#include "GameApplication.h"

#include "support/FakeSystemIntegration.h"
#include "support/PrivateDataHome.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TestGraphics.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using namespace vx;

// Heap blocks a record holds: its call name when longer than the string's own buffer, its arguments and
// its bytes.
uint64_t HeapBlocksOf(const platform::gfx::RecordingDevice::Record& record)
{
    const auto* begin = reinterpret_cast<const char*>(&record);
    const bool inlineName = record.call.data() >= begin && record.call.data() < begin + sizeof(record);
    return (inlineName ? 0 : 1) + (record.args.capacity() ? 1 : 0) + (record.bytes.capacity() ? 1 : 0);
}

// The game's application on its first window, the main menu.
class CRunningMainMenu
{
public:
    CRunningMainMenu()
    {
        test::UsePrivateDataHome();
        m_App = std::make_unique<game::CGameApplication>(std::make_unique<test::CFakeSystemIntegration>());
        m_Started = m_App->Init();
    }
    ~CRunningMainMenu() { m_App->Shutdown(); }
    CRunningMainMenu(const CRunningMainMenu&) = delete;
    CRunningMainMenu& operator=(const CRunningMainMenu&) = delete;

    bool Started() const { return m_Started; }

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
    const test::CScopedWorkingDirectory m_GameFolder{VX_GAME_DIR};
    test::CTestGraphics m_Graphics{platform::gfx::Backend::Recording};
    std::unique_ptr<game::CGameApplication> m_App;
    bool m_Started = false;
    uint64_t m_Records = 0;
};

void BM_MainMenuFrames(benchmark::State& state)
{
    CRunningMainMenu menu;
    if (!menu.Started())
    {
        state.SkipWithError("the game's application did not start");
        return;
    }
    // The first frames load every texture and grow the queues and the device's record buffer.
    for (int frame = 0; frame < 3; ++frame)
        menu.Frame();
    const uint64_t recordsBefore = menu.Records();
    uint64_t allocations = 0;
    for (auto _ : state)
        allocations += menu.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["device_records/frame"] = static_cast<double>(menu.Records() - recordsBefore) / frames;
}

BENCHMARK(BM_MainMenuFrames)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
