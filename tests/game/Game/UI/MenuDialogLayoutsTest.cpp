#include "Game/UI/GameMenuDialog.h"
#include "Game/UI/HelpWindow.h"
#include "Game/UI/OptionsDialog.h"

#include "../../MainMenu/MainMenuPackFixture.h"
#include "game/profiles/ScopedPlayer.h"

#include "support/LogCapture.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/SliderWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

template <typename T> bool IsKind(const vx::gui::CWidget* widget)
{
    return dynamic_cast<const T*>(widget) != nullptr;
}

struct SLayoutWidget
{
    const char* m_Layout;
    const char* m_Id;
    bool (*m_IsKind)(const vx::gui::CWidget*);
    const char* m_Kind;
};

// Every widget the in-game menu, the help and the options look up, in the kind they take it as.
const SLayoutWidget s_MenuWidgets[] = {
    {"game_menu_dialog", "continue", IsKind<vx::gui::CButtonWidget>, "button"},
    {"game_menu_dialog", "close", IsKind<vx::gui::CButtonWidget>, "button"},
    {"game_menu_dialog", "map", IsKind<vx::gui::CButtonWidget>, "button"},
    {"game_menu_dialog", "restart", IsKind<vx::gui::CButtonWidget>, "button"},
    {"game_menu_dialog", "main_menu", IsKind<vx::gui::CButtonWidget>, "button"},
    {"game_menu_dialog", "help", IsKind<vx::gui::CButtonWidget>, "button"},
    {"game_menu_dialog", "settings", IsKind<vx::gui::CButtonWidget>, "button"},
    {"help_window", "page_01", IsKind<vx::gui::CWidget>, "widget"},
    {"help_window", "page_02", IsKind<vx::gui::CWidget>, "widget"},
    {"help_window", "next", IsKind<vx::gui::CButtonWidget>, "button"},
    {"help_window", "back", IsKind<vx::gui::CButtonWidget>, "button"},
    {"help_window", "ok", IsKind<vx::gui::CButtonWidget>, "button"},
    {"options_dialog", "music_volume_slider", IsKind<vx::gui::CSliderWidget>, "slider"},
    {"options_dialog", "sound_volume_slider", IsKind<vx::gui::CSliderWidget>, "slider"},
    {"options_dialog", "check_fullscreen", IsKind<vx::gui::CCheckboxWidget>, "checkbox"},
    {"options_dialog", "check_cursor", IsKind<vx::gui::CCheckboxWidget>, "checkbox"},
    {"options_dialog", "ok", IsKind<vx::gui::CButtonWidget>, "button"},
    {"options_dialog", "close", IsKind<vx::gui::CButtonWidget>, "button"},
    {"options_dialog", "credits", IsKind<vx::gui::CButtonWidget>, "button"},
};

// The built pack's Gui and pictures, as the main menu's tests have them; a suite's plain test builds it.
class CBuiltPack final : public CMainMenuPackFixture
{
public:
    CBuiltPack() : CMainMenuPackFixture("en", 64, 64) {}
    void TestBody() override {}
};

// The main package's Gui through the real factory: each of the three windows builds itself without an
// assertion and finds every widget it looks up in its kind.
TEST(LevelScreenLayouts, MenuDialogs)
{
    const CBuiltPack pack;
    const CScopedPlayer player;

    vx::test::CLogCapture log;
    const vx::misc::CPtr<CWindow> windows[] = {new CGameMenuDialog(), new CHelpWindow(), new COptionsDialog(false)};
    for (const vx::test::CLogCapture::Line& line : log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;

    for (const SLayoutWidget& row : s_MenuWidgets)
    {
        const CWindow* window = nullptr;
        for (const vx::misc::CPtr<CWindow>& candidate : windows)
        {
            if (candidate->GetId().Equals(vx::IdString(row.m_Layout)))
                window = candidate.Get();
        }
        ASSERT_NE(window, nullptr) << row.m_Layout;
        const vx::misc::CPtr<vx::gui::CWidget> widget = window->FindChild(vx::IdString(row.m_Id), true);
        EXPECT_TRUE(widget && row.m_IsKind(widget.Get())) << row.m_Layout << " " << row.m_Id << " as " << row.m_Kind;
    }
}

} // namespace
} // namespace game::test
