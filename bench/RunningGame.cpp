/*
 * Drives the whole game application frame by frame for benchmarks, counting the heap allocations
 * of each frame. Frame is the basic step, and FramesUntil repeats it until a condition holds; Top
 * and Press find the window in front and act on its buttons between frames.
 */
#include "RunningGame.h"

#include "AllocationCounter.h"

#include "support/FakeSystemIntegration.h"
#include "support/PrivateDataHome.h"

#include "vx/gui/ButtonWidget.h"

namespace vx::bench
{
namespace
{

constexpr int kMaxFrames = 3000; // at 60 frames a second, more than any wait of a benchmark takes

// Heap blocks a record holds: its call name when longer than the string's own buffer, its arguments and
// its bytes.
uint64_t HeapBlocksOf(const platform::gfx::RecordingDevice::Record& record)
{
    // A string whose characters lie inside the record object itself uses its inline buffer and
    // owns no heap block. A long name with arguments but no bytes gives 1 + 1 + 0 = 2.
    const auto* begin = reinterpret_cast<const char*>(&record);
    const bool inlineName = record.call.data() >= begin && record.call.data() < begin + sizeof(record);
    return (inlineName ? 0 : 1) + (record.args.capacity() ? 1 : 0) + (record.bytes.capacity() ? 1 : 0);
}

} // namespace

CRunningGame::CRunningGame()
{
    test::UsePrivateDataHome();
    m_App = std::make_unique<game::CGameApplication>(std::make_unique<test::CFakeSystemIntegration>());
    m_Started = m_App->Init();
}

CRunningGame::~CRunningGame()
{
    // Runs while the recording device and the working folder still stand, since members are
    // destroyed only after this body.
    m_App->Shutdown();
}

uint64_t CRunningGame::Frame()
{
    platform::gfx::RecordingDevice& device = m_Graphics.Recording();
    device.ClearRecords();
    const uint64_t before = AllocationCount();
    m_App->UpdateFrame();
    m_App->RenderFrame();
    // Taken before the records are walked, so only the update and render steps are counted. With
    // 10 allocations, 4 of them held by records, Frame returns 6.
    const uint64_t allocations = AllocationCount() - before;
    uint64_t recorded = 0;
    for (const platform::gfx::RecordingDevice::Record& record : device.Records())
        recorded += HeapBlocksOf(record);
    m_Records += device.Records().size();
    return allocations - recorded;
}

bool CRunningGame::FramesUntil(const std::function<bool()>& done)
{
    // The condition is asked before each frame, so one that already holds runs no frame. It is
    // asked once more for the result, so done must bear repeated calls.
    for (int frame = 0; frame < kMaxFrames && !done(); ++frame)
        Frame();
    return done();
}

gui::CWindow* CRunningGame::Top() const
{
    auto* top = dynamic_cast<gui::CWindow*>(m_App->GetRootWidget().Get());
    // Follows the chain of modal windows to its end; a root that is no CWindow gives null.
    while (top && top->GetModal())
        top = top->GetModal().Get();
    return top;
}

bool CRunningGame::Press(const char* id) const
{
    gui::CWindow* const top = Top();
    const misc::CPtr<gui::CButtonWidget> button =
        top ? misc::CPtr<gui::CButtonWidget>(dynamic_cast<gui::CButtonWidget*>(top->FindChild(IdString(id), true).Get()))
            : misc::CPtr<gui::CButtonWidget>();
    if (!button)
        return false;
    button->Press();
    return true;
}

} // namespace vx::bench
