#include "DebugOverlay.h"

#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"
#include "support/TestFonts.h"
#include "support/TestRendering.h"

#include "vx/graphics/Renderer.h"
#include "vx/graphics/Vertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// The overlay on a 256 x 144 virtual screen that is also the back buffer, with the test font as "font_text".
class GameApplicationOverlay : public testing::Test
{
protected:
    std::vector<vx::graphics::CVertex> Frame()
    {
        m_Overlay.Render(m_Rendering.Renderer());
        return m_Rendering.Drawn();
    }

    GameApplicationOverlay()
    {
        m_Rendering.Renderer().SetSourceSize(256, 144);
        m_Time.Advance(20); // the game clock starts 20 ms behind: from here every ms counts
    }

    vx::test::CScopedTimeSystem m_Time;
    vx::test::CTestRendering m_Rendering{vx::platform::gfx::Backend::Recording};
    vx::test::CTestFonts m_Fonts{m_Rendering, "font_text"};
    game::CDebugOverlay m_Overlay;
};

TEST_F(GameApplicationOverlay, WithoutDebuggingNothingIsDrawn)
{
    const vx::test::CScopedApplicationInfo info("<settings debug=\"0\"/>");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Frame().empty());
}

TEST_F(GameApplicationOverlay, TheFrameRateAndTextureMemoryShowInOpaqueGreenAtHalfSizeTopRight)
{
    const vx::test::CScopedApplicationInfo info("<settings debug=\"1\"/>");
    EXPECT_TRUE(Frame().empty()); // the font is looked up
    const std::vector<vx::graphics::CVertex> drawn = Frame();
    ASSERT_FALSE(drawn.empty());
    // "0 0" at x = 2 x 256 - 200 in half-size units: 156 px; glyphs advance 5 px there.
    float left = drawn[0].x, right = left, top = drawn[0].y;
    for (const vx::graphics::CVertex& vertex : drawn)
    {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        top = std::min(top, vertex.y);
        EXPECT_EQ(vertex.diffuse, 0xFF00FF00u); // no background fill
    }
    EXPECT_NEAR(left, 156.0f, 1.0f);
    EXPECT_LT(right, 156.0f + 3 * 5.0f + 1.0f);
    EXPECT_GE(top, 0.0f);
    EXPECT_LT(top, 4.0f);

    for (int i = 0; i < 9; ++i)
        Frame();
    m_Time.Advance(1001);
    Frame();
    EXPECT_EQ(m_Overlay.GetShownFrameRate(), 11);
}

} // namespace
