/*
 * Drives the in-game menu through a real level window held by a recording host, checking what
 * opens, what closes and what the host is told. Tests open the menu with OpenMenu, press a button
 * or send a key, then run the fixture on so that effects finish before the result is read. Modals
 * nest: the host holds the level window, that holds the menu, and the menu holds its question or
 * the options.
 */
#include "Game/UI/GameMenuDialog.h"

#include "Common/UI/DarkWidget.h"
#include "Common/UI/GenericDialog.h"
#include "Game/UI/HelpWindow.h"
#include "Game/UI/OptionsDialog.h"

#include "LevelMenuFixture.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/InputKeys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

class GameMenu : public CLevelMenuFixture
{
protected:
    // A menu over the level window, once it has appeared.
    CGameMenuDialog* OpenMenu()
    {
        CGameMenuDialog::Show();
        Run(700);
        // Null when the level window's modal is not this menu, so callers assert on it before use.
        return LevelModal<CGameMenuDialog>();
    }
};

TEST_F(GameMenu, StandsCentredOverTheLevelWindowAndPausesTheLevelWhileOpen)
{
    // Taken as a baseline, so the checks compare changes and do not depend on pauses already
    // counted.
    const int pausesBefore = m_Window->GetLevelView().GetPauseCount();
    CGameMenuDialog* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const vx::core::CVector2 outer = m_Window->GetSize(), inner = menu->GetSize();
    // Half the leftover space lies on either side: a menu 400 wide in a window 1000 wide would
    // stand at X 300.
    EXPECT_EQ(menu->GetPosition(), (vx::core::CVector2{(outer.X - inner.X) * 0.5f, (outer.Y - inner.Y) * 0.5f}));
    EXPECT_EQ(m_Window->GetLevelView().GetPauseCount(), pausesBefore + 1);
    EXPECT_FALSE(menu->m_Flags & vx::gui::CBaseWidget::FlagDisabled) << "its show effect has run out";
}

// "continue", "close" and Escape close the menu with its hide effect and give the level back.
TEST_F(GameMenu, ContinueCloseAndEscapeGoBackToTheLevel)
{
    const int pausesBefore = m_Window->GetLevelView().GetPauseCount();
    for (const char* way : {"continue", "close", "escape"})
    {
        CGameMenuDialog* menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << way;
        // Escape enters at the host, so this also covers the key's way down through the level
        // window to the menu.
        if (std::string(way) == "escape")
            EXPECT_TRUE(m_LevelHost->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
        else
            Press(*menu, way);
        EXPECT_EQ(LevelModal<CGameMenuDialog>(), menu) << way << ": leaves with its effect";
        Run(700);
        EXPECT_EQ(m_Window->GetModal().Get(), nullptr) << way;
        EXPECT_EQ(m_Window->GetLevelView().GetPauseCount(), pausesBefore) << way;
        EXPECT_TRUE(m_LevelHost->m_Calls.empty()) << way;
        EXPECT_EQ(m_LevelHost->GetModal().Get(), m_Window.Get()) << way;
    }
}

struct SWayOutCase
{
    const char* m_Button;
    bool m_Yes;
    // The exact calls expected, in order; empty for "map" even with Yes, as that way out tells the
    // host nothing.
    std::vector<std::string> m_HostCalls;
};

// GoogleTest finds this by argument-dependent lookup and prints, for example, "map yes" for a
// failing case.
void PrintTo(const SWayOutCase& c, std::ostream* out)
{
    *out << c.m_Button << (c.m_Yes ? " yes" : " no");
}

class GameMenuWayOut : public GameMenu, public testing::WithParamInterface<SWayOutCase>
{
};

// Each way out asks first; No closes the question alone, Yes leaves the level and lets the paused sounds go on.
TEST_P(GameMenuWayOut, AsksFirstAndOnlyYesLeavesTheLevel)
{
    const SWayOutCase& c = GetParam();
    CGameMenuDialog* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Press(*menu, c.m_Button);
    Run(700);
    auto* question = dynamic_cast<CGenericDialog*>(menu->GetModal().Get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->m_Mode, CGenericDialog::ModeYesNo);
    EXPECT_EQ(question->m_Message->GetText(), u"leave?");

    // Drops the sounds of opening the menu and question, so the count below covers the answer
    // alone.
    m_Audio.ClearCalls();
    question->m_Buttons[c.m_Yes ? CGenericDialog::ButtonYes : CGenericDialog::ButtonNo]->Press();
    Run(700);
    EXPECT_EQ(m_LevelHost->m_Calls, c.m_HostCalls);
    EXPECT_EQ(m_Audio.CallsStartingWith("PauseAll false").size(), c.m_Yes ? 1u : 0u);
    if (c.m_Yes)
    {
        EXPECT_EQ(m_LevelHost->GetModal().Get(), nullptr) << "the level window has gone";
        // The menu went with its window, so the raw pointer must not be used past here.
        return;
    }
    EXPECT_EQ(LevelModal<CGameMenuDialog>(), menu) << "the menu stays";
    EXPECT_EQ(menu->GetModal().Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, GameMenuWayOut,
    testing::Values(SWayOutCase{"map", false, {}}, SWayOutCase{"map", true, {}},
                    SWayOutCase{"restart", false, {}}, SWayOutCase{"restart", true, {"restart 1"}},
                    SWayOutCase{"main_menu", false, {}}, SWayOutCase{"main_menu", true, {"main menu"}}),
    [](const auto& info) { return std::string(info.param.m_Button) + (info.param.m_Yes ? "_yes" : "_no"); });

// The options stand over the menu, which stays bright under them.
TEST_F(GameMenu, SettingsOpenTheOptionsOverTheMenuWithoutDarkeningIt)
{
    CGameMenuDialog* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Press(*menu, "settings");
    Run(700);
    const auto* options = dynamic_cast<COptionsDialog*>(menu->GetModal().Get());
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->m_InLevel);
    ASSERT_NE(menu->m_DarkWidget, nullptr);
    // The dark widget exists but its colour is fully transparent.
    EXPECT_EQ(menu->m_DarkWidget->m_DarkColor.a, 0);
    EXPECT_EQ(LevelModal<CGameMenuDialog>(), menu);
}

TEST_F(GameMenu, WithoutALevelWindowNothingOpens)
{
    // Both the host's hold and the fixture's own must go before the window is destroyed and
    // Instance() becomes null.
    m_LevelHost->CloseModal();
    m_Window = nullptr;
    ASSERT_EQ(CGameWindow::Instance(), nullptr);
    CGameMenuDialog::Show();
    EXPECT_EQ(m_Log.CountContaining("The in-game menu needs a level window"), 1u);
}

} // namespace
} // namespace game::test
