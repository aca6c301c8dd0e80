#include "map/Roulette/RouletteRollWidgetBase.h"

#include "../../Common/UI/UiFixture.h"

#include "vx/graphics/RenderContext.h"
#include "vx/graphics/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace game::test
{
namespace
{

constexpr float Side = 100.0f; // of the reel's window and of every symbol

// A symbol that notes the clip in force whenever it is drawn.
class CClipSpy : public CRouletteRollItemWidget
{
public:
    void Render(vx::graphics::CRenderer& renderer) override
    {
        const vx::graphics::CRenderContext& context = renderer.GetContext();
        m_Clipped.push_back(context.HasClip());
        if (context.HasClip())
            m_Clip = context.GetClip();
    }
    std::vector<bool> m_Clipped;
    vx::graphics::CClipPolygon m_Clip;
};

// A reel of 100 x 100 with a strip of four symbols of its size, stacked from y = 0, on the test's clock.
class RouletteReel : public CUiFixture
{
protected:
    RouletteReel()
    {
        m_Reel->SetSize(Side, Side);
        m_Reel->m_Rows = 4;
        for (int n = 0; n < 4; ++n)
        {
            const vx::misc::CPtr<CRouletteRollItemWidget> symbol = new CClipSpy();
            symbol->SetSize(Side, Side);
            m_Symbols.push_back(symbol.Get());
            m_Reel->AddItem(symbol);
        }
        m_Reel->SetStopCallback([this] { ++m_Stops; });
    }

    // The clock moves by ms, then the reel takes its frame.
    void Step(int ms)
    {
        m_Time.Advance(ms);
        m_Reel->Update();
    }
    std::vector<float> Ys() const
    {
        std::vector<float> ys;
        for (const vx::misc::CPtr<CRouletteRollItemWidget>& symbol : m_Reel->GetSymbols())
            ys.push_back(symbol->GetPosition().Y);
        return ys;
    }

    vx::misc::CPtr<CRouletteRollWidgetBase> m_Reel = new CRouletteRollWidgetBase();
    std::vector<CRouletteRollItemWidget*> m_Symbols; // in the order added
    int m_Stops = 0;
};

TEST_F(RouletteReel, AddedSymbolsStackIntoOneColumn)
{
    EXPECT_EQ(Ys(), (std::vector<float>{0, 100, 200, 300}));
    for (CRouletteRollItemWidget* symbol : m_Symbols)
        EXPECT_EQ(symbol->GetPosition().X, 0.0f);
    EXPECT_EQ(m_Reel->GetResult(), m_Symbols[0]);
}

// A spin that starts at its floor speed with the front symbol on the top stops at its first step, once.
TEST_F(RouletteReel, AStartAtTheFloorOnTheTopStopsAtTheFirstStep)
{
    m_Reel->Spin(300.0f, 300.0f, 1000);
    Step(30);
    EXPECT_EQ(m_Stops, 1);
    EXPECT_EQ(m_Reel->m_Speed, 0.0f);
    for (int frame = 0; frame < 10; ++frame)
        Step(30);
    EXPECT_EQ(m_Stops, 1);
    EXPECT_EQ(Ys(), (std::vector<float>{0, 100, 200, 300}));
}

// The reel steps only once more than 20 ms have gone by, then moves by all the time gathered, at the speed
// it had before that step's slow-down.
TEST_F(RouletteReel, ShortFramesGatherUntilAStep)
{
    m_Reel->Spin(1000.0f, 100.0f, 10000);
    Step(15);
    EXPECT_EQ(Ys()[0], 0.0f);
    Step(15);
    EXPECT_FLOAT_EQ(Ys()[0], -30.0f);
    EXPECT_FLOAT_EQ(m_Reel->m_Speed, 700.0f);
    Step(20); // 20 ms exactly is not enough
    EXPECT_FLOAT_EQ(Ys()[0], -30.0f);
}

// A step that would lift the last symbol's bottom above the reel's bottom edge is shortened so the edges
// meet.
TEST_F(RouletteReel, TheLastSymbolNeverRisesAboveTheBottom)
{
    m_Reel->Spin(20000.0f, 100.0f, 0);
    Step(30); // 600 units wanted, 300 allowed: the last symbol's bottom lands on the reel's bottom
    EXPECT_EQ(m_Symbols[3]->GetPosition().Y, 0.0f);
    // The two symbols that left the top went to the back, below it.
    EXPECT_EQ(m_Reel->GetResult(), m_Symbols[2]);
    EXPECT_EQ(Ys(), (std::vector<float>{-100, 0, 100, 200}));
}

// Crawling at the floor speed, a symbol that leaves the top goes to the back and the next one snaps to the
// top; the next step stops the reel with it as the result, and calls back once.
TEST_F(RouletteReel, AWrapAtTheFloorSnapsTheNextSymbolAndStops)
{
    m_Reel->Spin(1000.0f, 500.0f, 100000);
    Step(30); // slowed to the floor at once, moved by 30
    EXPECT_FLOAT_EQ(Ys()[0], -30.0f);
    EXPECT_FLOAT_EQ(m_Reel->m_Speed, 500.0f);
    Step(250); // 125 more: the first symbol's bottom leaves the top
    EXPECT_EQ(m_Reel->GetResult(), m_Symbols[1]);
    EXPECT_EQ(Ys(), (std::vector<float>{0, 100, 200, 300}));
    EXPECT_EQ(m_Stops, 0);
    Step(30);
    EXPECT_EQ(m_Stops, 1);
    EXPECT_EQ(m_Reel->GetResult(), m_Symbols[1]);
    Step(30);
    EXPECT_EQ(m_Stops, 1);
}

// Without a slow-down a reel above its floor never stops.
TEST_F(RouletteReel, NoSlowDownNeverStops)
{
    m_Reel->Spin(1000.0f, 500.0f, 0);
    for (int frame = 0; frame < 600; ++frame)
        Step(16);
    EXPECT_EQ(m_Stops, 0);
    EXPECT_FLOAT_EQ(m_Reel->m_Speed, 1000.0f);
}

// The symbols are drawn clipped to the reel's rectangle, and the clip ends with the reel.
TEST_F(RouletteReel, DrawsItsSymbolsClippedToItsRectangle)
{
    m_Reel->SetPosition(40.0f, 60.0f);
    vx::graphics::CRenderer& renderer = m_Rendering.Renderer();
    ASSERT_FALSE(renderer.GetContext().HasClip());
    m_Reel->Draw(renderer);
    EXPECT_FALSE(renderer.GetContext().HasClip());
    auto& spy = *static_cast<CClipSpy*>(m_Symbols[0]);
    ASSERT_EQ(spy.m_Clipped, std::vector<bool>{true});
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (int n = 0; n < spy.m_Clip.Count(); ++n)
    {
        left = std::min(left, spy.m_Clip.m_Points[n].x);
        right = std::max(right, spy.m_Clip.m_Points[n].x);
        top = std::min(top, spy.m_Clip.m_Points[n].y);
        bottom = std::max(bottom, spy.m_Clip.m_Points[n].y);
    }
    EXPECT_FLOAT_EQ(right - left, Side);
    EXPECT_FLOAT_EQ(bottom - top, Side);
    EXPECT_FLOAT_EQ(left, 40.0f);
    EXPECT_FLOAT_EQ(top, 60.0f);
}

} // namespace
} // namespace game::test
