#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/UI/EndLevelDialog.h"
#include "Game/UI/StartLevelDialog.h"

#include "FarmLevelGoldenFixture.h"

#include "support/GoldenImage.h"

#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// Level 1 of the built game folder in its game window.
class FarmLevelGolden : public CFarmLevelGoldenFixture
{
};

// Once the intro has dropped the well, the two chickens and last the depot, play begins and the chickens
// land: the farm fills the screen under the level's buttons, the menu button shows the clock and the balance
// the level's money.
TEST_F(FarmLevelGolden, LevelOneAfterItsIntroMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Levels.Get(1), nullptr);
    m_Parent->ShowModal(m_Window);
    ASSERT_TRUE(PlayUntilStarted());
    // Frames until the two chickens, whose shadows grow before they fall, have landed (at least one more
    // frame: the money and the clock are shown).
    const CLevelObjects& objects = m_Window->GetLevelView().Objects();
    for (int frame = 0; frame == 0 || (frame < 600 && objects.GetAnimals().size() < 2); ++frame)
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    EXPECT_EQ(objects.GetAnimals().size(), 2u);

    const auto* balance = m_Window->GetWidget<vx::gui::CLabelWidget>(vx::IdString("balance_label"));
    ASSERT_NE(balance, nullptr);
    EXPECT_FALSE(balance->GetText().empty());
    EXPECT_TRUE(MatchesGolden("game/farm_level1"));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test

namespace game::test
{
namespace
{

// Level 1 entered afresh: once the window's darkening has run out the start-level dialog has faded in over
// the waiting farm, with the level's title, the player's best time ("--:--"), the prizes and medal times,
// the goals and the token marker.
TEST_F(FarmLevelGolden, LevelOnesStartDialogMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Levels.Get(1), nullptr);
    m_Parent->ShowModal(m_Window);
    for (int frame = 0; frame < 600 && !dynamic_cast<CStartLevelDialog*>(m_Window->GetModal().Get()); ++frame)
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    ASSERT_NE(dynamic_cast<CStartLevelDialog*>(m_Window->GetModal().Get()), nullptr);
    for (int frame = 0; frame < 60; ++frame) // its show effect has ended
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(vx::test::MatchesGolden("game/level_start_dialog", Capture(), kWidth, kHeight, gl.GetGlRenderer(),
                                        gl.GetGlVersion()));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

// Level 1 won in its first seconds: the end-level dialog has faded in with the gold medal under its stars,
// the new best time's flash behind the time, the prize, the token and the coins.
TEST_F(FarmLevelGolden, LevelOnesEndDialogAfterAGoldWinMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Levels.Get(1), nullptr);
    m_Parent->ShowModal(m_Window);
    ASSERT_TRUE(PlayUntilStarted());
    for (int frame = 0; frame < 60; ++frame) // the start dialog has faded out
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    m_Window->GetLevelView().WinLevel();
    ASSERT_NE(dynamic_cast<CEndLevelDialog*>(m_Window->GetModal().Get()), nullptr);
    for (int frame = 0; frame < 40; ++frame) // shown, the clips half way
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(vx::test::MatchesGolden("game/level_end_dialog", Capture(), kWidth, kHeight, gl.GetGlRenderer(),
                                        gl.GetGlVersion()));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
