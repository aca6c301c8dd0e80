// The widget tree per frame: 1,000 filled probe widgets in 10 boxes of 100 under one root, every tenth
// subscribed to mouse moves, on the recording device. Rows: Update of the whole tree; one WM_MOUSEMOVE
// through the input manager (its hit-tested and its listener delivery, the cursor and the tap and drag
// recognizers), and the same move given to the root directly, without the manager's own work; Draw between
// BeginScene and EndScene.
// Each reports nanoseconds per widget and heap allocations per frame (the counting operator new of
// AllocationCounter.cpp; the recording device allocates one record per device call, the tree nothing).
// Goals: the tree and the input manager allocate nothing, and Update plus the move take under 0.1 ms.

#include "AllocationCounter.h"
#include "support/FakeInputHost.h"
#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/ScopedDebugRender.h"
#include "vx/app/InputManager.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/gui/gestures/DragGestureRecognizer.h"
#include "vx/gui/gestures/TapGestureRecognizer.h"

#include "platform/shell/Win32Messages.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

namespace gfx = vx::platform::gfx;
using vx::gui::CBaseWidget;
using vx::test::CProbeWidget;

constexpr int s_Boxes = 10;
constexpr int s_PerBox = 100;
constexpr double s_Widgets = s_Boxes * (s_PerBox + 1) + 1;

class CGuiTreeBench
{
public:
    CGuiTreeBench()
    {
        m_Host.SetMapping(1280, 720, 0, 0);
        m_Root->m_Size = {1280, 720};
        for (int b = 0; b < s_Boxes; ++b)
        {
            const vx::misc::CPtr<vx::gui::CWidget> box = new vx::gui::CWidget();
            box->m_Position = {float(b % 5) * 256, float(b / 5) * 360};
            box->m_Size = {240, 350};
            for (int i = 0; i < s_PerBox; ++i)
            {
                const uint32_t mask = i % 10 == 0 ? CBaseWidget::EventMouseMove : 0;
                const auto probe =
                    CProbeWidget::Make(nullptr, "probe", float(i % 10) * 24, float(i / 10) * 35, 20, 0, mask);
                probe->m_Fill = vx::core::CColor(40, 120, 200, 255);
                box->AddChild(probe);
            }
            m_Root->AddChild(box);
        }
        m_Input.GetGestureRecognizers().Add(std::make_shared<vx::gui::gestures::CTapGestureRecognizer>(), nullptr);
        m_Input.GetGestureRecognizers().Add(std::make_shared<vx::gui::gestures::CDragGestureRecognizer>(),
                                            nullptr);
        m_Input.SetRootWidget(m_Root);
        m_Input.Update();
        m_Rendering.Renderer().GetBatcher().EndScene();
    }

    void Update() { m_Root->Update(); }
    void Move()
    {
        // Over a probe of the first box, a different point each time.
        m_Moves = (m_Moves + 1) % 8;
        m_Input.OnWindowMessage(vx::platform::win32::WM_MOUSEMOVE, 0,
                                vx::platform::win32::MakeLong(30 + m_Moves, 40 + m_Moves));
    }
    // The same move given to the root as the input manager gives it, without the manager's own work.
    void MoveInTree()
    {
        m_Moves = (m_Moves + 1) % 8;
        m_Root->OnMouseMove({30 + m_Moves, 40 + m_Moves}, 0, false);
        m_Root->OnMouseMove({30 + m_Moves, 40 + m_Moves}, 0, true);
    }
    void Draw()
    {
        vx::graphics::CRenderer& renderer = m_Rendering.Renderer();
        renderer.GetBatcher().BeginScene();
        m_Root->Draw(renderer);
        renderer.GetBatcher().EndScene();
        m_Rendering.Graphics().Recording().ClearRecords();
    }

private:
    vx::test::CResourceManagerScope m_Manager;
    vx::test::CTestRendering m_Rendering{gfx::Backend::Recording, 1280, 720};
    vx::test::CScopedDebugRender m_NoOutlines{false};
    vx::test::CFakeInputHost m_Host;
    vx::app::CInputManager m_Input{m_Host};
    vx::misc::CPtr<CProbeWidget> m_Root = CProbeWidget::Make(nullptr, "root");
    int m_Moves = 0;
};

template <typename Step> void RunFrames(benchmark::State& state, Step step)
{
    step(); // warms the snapshot stacks and the device's buffers
    const uint64_t before = vx::bench::AllocationCount();
    for (auto _ : state)
        step();
    const double frames = double(state.iterations());
    state.counters["ns/widget"] = benchmark::Counter(
        frames * s_Widgets * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = double(vx::bench::AllocationCount() - before) / frames;
}

void GuiTreeUpdate(benchmark::State& state)
{
    CGuiTreeBench bench;
    RunFrames(state, [&] { bench.Update(); });
}
BENCHMARK(GuiTreeUpdate)->Unit(benchmark::kMicrosecond);

void GuiTreeMouseMove(benchmark::State& state)
{
    CGuiTreeBench bench;
    RunFrames(state, [&] { bench.Move(); });
}
BENCHMARK(GuiTreeMouseMove)->Unit(benchmark::kMicrosecond);

void GuiTreeMouseMoveInTree(benchmark::State& state)
{
    CGuiTreeBench bench;
    RunFrames(state, [&] { bench.MoveInTree(); });
}
BENCHMARK(GuiTreeMouseMoveInTree)->Unit(benchmark::kMicrosecond);

void GuiTreeDraw(benchmark::State& state)
{
    CGuiTreeBench bench;
    RunFrames(state, [&] { bench.Draw(); });
}
BENCHMARK(GuiTreeDraw)->Unit(benchmark::kMicrosecond);

} // namespace
