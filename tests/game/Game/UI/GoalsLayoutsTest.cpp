/*
 * Loads the shipped layouts of the level window and the goals dialog, creates a goal column and a
 * goal row through their own factories, then checks by name that each layout holds the listed
 * widgets in a usable kind. The check is a table of layout, id and kind predicate, so a new lookup
 * in the goals code needs one more entry here. It also expects a line width above zero for column
 * and row, and a log free of higher-level lines.
 */
#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/Widget.h"
#include "Common/UI/Window.h"
#include "Game/UI/AimColumn.h"
#include "Game/UI/AimRow.h"
#include "Game/levels/LevelGoal.h"
#include "GameWidgetKinds.h"

#include "game/ShippedGui.h"
#include "../GameLevelSources.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"
#include "support/TestRendering.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"

#include "vx/gui/ClipWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace game::test
{
namespace
{

using vx::gui::CWidget;

// A null widget gives false too, so an id absent from its layout fails the same check as a widget
// of the wrong kind; derived kinds pass.
template <typename T> bool Is(const CWidget* widget)
{
    return dynamic_cast<const T*>(widget) != nullptr;
}

// Every widget the goals table, its columns, the goals dialog and its rows look up, from the main package's
// layouts through the real factory, in the kind they take it as.
TEST(LevelScreenLayouts, GoalsTableAndGoalsDialog)
{
    vx::test::CScopedTimeSystem time;
    vx::test::CResourceManagerScope resources;
    vx::test::CTestRendering rendering{vx::platform::gfx::Backend::Recording};
    vx::test::CFakeGuiHost host;
    vx::gui::CGuiFactory gui;
    ASSERT_EQ(OfferShippedGui(gui), vx::res::ResOk);
    // Type 1 is the type of the goal built next, from which both the column and the row are
    // created.
    CLevelGoal::LoadDescriptors(
        *ParseSettings(R"(<Goals><goal type="1" image="farm_egg" name="%d eggs"/></Goals>)"));
    const CLevelGoal goal(1, 3);
    // Capturing starts after the set-up, so the check at the end concerns the loading and lookups
    // below.
    vx::test::CLogCapture log;

    const vx::misc::CPtr<CWindow> hud = new CWindow(), dialog = new CWindow();
    ASSERT_TRUE(gui.LoadWindow(vx::IdString("main_game_window"), hud.Get()));
    ASSERT_TRUE(gui.LoadWindow(vx::IdString("aim_dialog"), dialog.Get()));
    const vx::misc::CPtr<CAimColumn> column = CAimColumn::Create(goal);
    const vx::misc::CPtr<CAimRow> row = CAimRow::Create(goal);
    // Plain pointers: the four smart pointers above keep the widgets alive while the map is in
    // use.
    const std::map<std::string, const vx::gui::CBaseWidget*> layouts = {{"main_game_window", hud.Get()},
                                                                        {"aim_dialog", dialog.Get()},
                                                                        {"aim_column", column.Get()},
                                                                        {"aim_row", row.Get()}};

    // The tick must be a clip in the column, while in the row a widget of whatever kind will do.
    const struct
    {
        const char* m_Layout;
        const char* m_Id;
        std::function<bool(const CWidget*)> m_Kind;
    } widgets[] = {
        {"main_game_window", "aim_table", Is<CListBoxWidget>},
        {"main_game_window", "level_number_label", Is<vx::gui::CLabelWidget>},
        {"aim_dialog", "level_name", Is<vx::gui::CLabelWidget>},
        {"aim_dialog", "table", Is<CListBoxWidget>},
        {"aim_column", "image", Is<vx::gui::CImageWidget>},
        {"aim_column", "value", Is<vx::gui::CLabelWidget>},
        {"aim_column", "current_value", Is<vx::gui::CLabelWidget>},
        {"aim_column", "tick", Is<vx::gui::CClipWidget>},
        {"aim_row", "image", Is<vx::gui::CImageWidget>},
        {"aim_row", "name", Is<vx::gui::CLabelWidget>},
        {"aim_row", "value", Is<vx::gui::CLabelWidget>},
        {"aim_row", "current_value", Is<vx::gui::CLabelWidget>},
        {"aim_row", "tick", Is<CWidget>},
    };
    for (const auto& w : widgets)
    {
        const vx::misc::CPtr<CWidget> widget = layouts.at(w.m_Layout)->FindChild(vx::IdString(w.m_Id), true);
        EXPECT_TRUE(w.m_Kind(widget.Get())) << w.m_Layout << " " << w.m_Id;
    }
    // The lines run under the numbers.
    EXPECT_GT(column->m_LineWidth, 0);
    EXPECT_GT(row->m_LineWidth, 0);
    // Stricter than the goals fixture's own check: level 2 fails as well, whatever the category.
    for (const vx::test::CLogCapture::Line& line : log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
    // The factory is local to this test, so the global is cleared before it goes out of scope.
    g_GuiFactory = nullptr;
}

} // namespace
} // namespace game::test
