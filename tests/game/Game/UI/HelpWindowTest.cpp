#include "Game/UI/HelpWindow.h"

#include "Game/UI/GameMenuDialog.h"

#include "LevelMenuFixture.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/PushBehaviour.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

class HelpWindow : public CLevelMenuFixture
{
protected:
    // The menu's "help": the help window in the menu's place.
    CHelpWindow* OpenHelp()
    {
        CGameMenuDialog::Show();
        Run(700);
        const CGameMenuDialog* menu = LevelModal<CGameMenuDialog>();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        Click(*menu, "help");
        Run(20);
        return LevelModal<CHelpWindow>();
    }

    static bool IsShown(const CHelpWindow& help, const char* id)
    {
        const vx::misc::CPtr<vx::gui::CWidget> widget = help.FindChild(vx::IdString(id), true);
        return widget && !(widget->m_Flags & vx::gui::CBaseWidget::FlagHidden);
    }
    static bool IsEnabled(const CHelpWindow& help, const char* id)
    {
        const auto* button = help.GetWidget<vx::gui::CButtonWidget>(vx::IdString(id));
        return button && button->GetState() != vx::gui::CButtonWidget::StateDisabled;
    }
};

TEST_F(HelpWindow, TakesTheMenusPlaceCentredAcrossTheLevelWindowWithoutAShowEffect)
{
    CHelpWindow* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetPosition().X, (m_Window->GetSize().X - help->GetSize().X) * 0.5f);
    EXPECT_EQ(help->GetPosition().Y, 200.0f) << "the layout's height";
    EXPECT_FALSE(help->m_Flags & vx::gui::CBaseWidget::FlagDisabled);
    EXPECT_EQ(help->GetCurrentPage(), 0);
}

struct SPagesCase
{
    const char* m_Name;
    std::vector<const char*> m_Presses;
    int m_Page;
    bool m_NextShown, m_BackShown;
    const char* m_Refusal; // the assertion of a refused press, or null
};

void PrintTo(const SPagesCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class HelpWindowPages : public HelpWindow, public testing::WithParamInterface<SPagesCase>
{
};

// "next" and "back" turn the two pages; the button that would lead past either end is hidden and disabled,
// and a press of it anyway is refused with an assertion and changes nothing.
TEST_P(HelpWindowPages, NextAndBackTurnThePagesWithinBothEnds)
{
    const SPagesCase& c = GetParam();
    CHelpWindow* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    for (const char* id : c.m_Presses)
        help->OnEvent(vx::gui::CPushBehaviour::EventPressed, help->GetWidget<vx::gui::CButtonWidget>(vx::IdString(id)));

    EXPECT_EQ(help->GetCurrentPage(), c.m_Page);
    EXPECT_EQ(IsShown(*help, "page_01"), c.m_Page == 0);
    EXPECT_EQ(IsShown(*help, "page_02"), c.m_Page == 1);
    EXPECT_EQ(IsShown(*help, "next"), c.m_NextShown);
    EXPECT_EQ(IsEnabled(*help, "next"), c.m_NextShown);
    EXPECT_EQ(IsShown(*help, "back"), c.m_BackShown);
    EXPECT_EQ(IsEnabled(*help, "back"), c.m_BackShown);
    EXPECT_TRUE(IsShown(*help, "ok"));
    if (c.m_Refusal)
        EXPECT_EQ(m_Log.CountAssertions(c.m_Refusal), 1u);
    else
        EXPECT_EQ(m_Log.CountContaining("Assertion failed"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, HelpWindowPages,
    testing::Values(SPagesCase{"opening", {}, 0, true, false, nullptr},
                    SPagesCase{"next", {"next"}, 1, false, true, nullptr},
                    SPagesCase{"next_back", {"next", "back"}, 0, true, false, nullptr},
                    SPagesCase{"next_past_the_last", {"next", "next"}, 1, false, true, "m_CurrentPage < NUM_PAGES"},
                    SPagesCase{"back_before_the_first", {"back"}, 0, true, false, "m_CurrentPage > 0"}),
    [](const auto& info) { return std::string(info.param.m_Name); });

// Leaving the help brings a new menu in its place. The player's clicks let the level window drop the menu and
// the help from inside their own handlers, which hold them until they return.
TEST_F(HelpWindow, OkAndEscapeBringANewMenuInItsPlace)
{
    for (const bool escape : {false, true})
    {
        CHelpWindow* help = OpenHelp();
        ASSERT_NE(help, nullptr);
        if (escape)
            EXPECT_TRUE(m_LevelHost->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
        else
            Click(*help, "ok");
        Run(700);
        const CGameMenuDialog* menu = LevelModal<CGameMenuDialog>();
        ASSERT_NE(menu, nullptr) << escape;
        EXPECT_EQ(menu->GetParentWindow(), m_Window.Get());
        EXPECT_FALSE(menu->m_Flags & vx::gui::CBaseWidget::FlagDetached);
        m_Window->CloseModal();
    }
}

} // namespace
} // namespace game::test
