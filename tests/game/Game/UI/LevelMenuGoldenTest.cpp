#include "Game/UI/GameMenuDialog.h"
#include "Game/UI/HelpWindow.h"

#include "FarmLevelGoldenFixture.h"

#include "vx/gui/ButtonWidget.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// Level 1 three seconds after play has begun, the intro's drops landed, with a window over it.
class GameMenuGolden : public CFarmLevelGoldenFixture
{
protected:
    GameMenuGolden()
    {
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = kWidth;
        m_Renderer.m_Height = kHeight;
        m_Parent = new CWindow();
        m_Window = new CGameWindow(m_Levels.Get(1), nullptr);
        m_Parent->ShowModal(m_Window);
        EXPECT_TRUE(PlayUntilStarted());
        Run(3000);
        // What the level window logs of itself is its own tests' business.
        m_Log.Clear();
    }

    // Frames of 16 ms for that long.
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 16)
        {
            m_Time.Advance(16);
            m_Parent->Update();
        }
    }
};

class HelpWindowGolden : public GameMenuGolden
{
};

// The menu centred over the darkened level: its title, the cross and the six buttons.
TEST_F(GameMenuGolden, TheMenuStandsOverTheLevel)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    CGameMenuDialog::Show();
    Run(700);
    ASSERT_NE(dynamic_cast<CGameMenuDialog*>(m_Window->GetModal().Get()), nullptr);
    EXPECT_TRUE(MatchesGolden("game/level_game_menu"));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

// The help's first page in the menu's place: its title and text, "OK" and "Next".
TEST_F(HelpWindowGolden, TheFirstPageStandsOverTheLevel)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    CGameMenuDialog::Show();
    Run(700);
    const auto* menu = dynamic_cast<CGameMenuDialog*>(m_Window->GetModal().Get());
    ASSERT_NE(menu, nullptr);
    menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString("help"))->Press();
    Run(100);
    ASSERT_NE(dynamic_cast<CHelpWindow*>(m_Window->GetModal().Get()), nullptr);
    EXPECT_TRUE(MatchesGolden("game/level_help"));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
