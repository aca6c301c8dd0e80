/*
 * Checks the shipped layouts and clip against what the bonus UI looks up by id. The test installs
 * real graphics, clip and GUI factories as globals, feeds them the main package's files, then
 * builds a level window, a bonus dialog and one row from them. A table pairs each of these roots
 * with the ids expected under it and a kind check. The order matters: factories and widget kinds
 * come first, then the layouts and the clip, then the widgets.
 */
#include "Common/UI/LabelExtWidget.h"
#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/Widget.h"
#include "Common/UI/Window.h"
#include "Game/UI/BonusDialog.h"
#include "Game/UI/BonusWidget.h"
#include "GameWidgetKinds.h"
#include "profiles/ProfileManager.h"

#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedGlobal.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game::test
{
namespace
{

// Each instantiation has the same signature whatever T is, so its address fits the one function
// pointer type of the table below.
template <typename T> bool Is(const vx::gui::CWidget* widget)
{
    // A null pointer casts to null, so a missing widget fails just as one of the wrong kind does.
    // Derived kinds pass too. With T as vx::gui::CWidget itself the cast can only fail on null, so
    // "bonuses_container" is checked for presence alone.
    return dynamic_cast<const T*>(widget) != nullptr;
}

// Every widget the bonus panel, the bonus dialog and its rows look up is in our layouts, in the kind they
// take it as, built through the real factory; building them asserts nothing.
TEST(LevelScreenLayouts, BonusPanelDialogAndRows)
{
    // No player, whatever an earlier test left current: the rows ask no shop for their bonuses.
    const vx::test::CTempDir saves;
    // Declared after the directory, so it is destroyed first, while the directory object still
    // exists.
    CProfileManager profiles{vx::CPathString(saves.Path().u16string())};
    vx::test::CScopedTimeSystem time;
    time.Time().CreateGroup("game");
    vx::test::CResourceManagerScope resources;
    vx::graphics::CGraphicsFactory graphics{time.Time()};
    // Each scoped global follows the factory it points to. Locals go in reverse order, so the
    // scope ends before its factory does, also when a failed ASSERT leaves the test early.
    const vx::test::CScopedGlobal<vx::graphics::CGraphicsFactory> graphicsGlobal{g_GraphicsFactory,
                                                                                 &graphics};
    vx::anim::CClipsFactory clips;
    const vx::test::CScopedGlobal<vx::anim::CClipsFactory> clipsGlobal{g_ClipsFactory, &clips};
    vx::gui::CGuiFactory gui;
    const vx::test::CScopedGlobal<vx::gui::CGuiFactory> guiGlobal{g_GuiFactory, &gui};
    vx::test::CFakeGuiHost host;
    host.m_ScreenSize = {2732.0f, 1536.0f};
    vx::gui::RegisterEngineWidgets();
    RegisterGameWidgets();
    const std::filesystem::path data(VX_DATA_SOURCE "/main_package");
    ASSERT_EQ(vx::test::OfferGuiAsset(gui, "gui", vx::test::ReadXmlBody(data / "gui" / "gui.xml"),
                                      vx::test::ReadXmlBody(data / "gui" / "templates.xml")),
              vx::res::ResOk);
    // The clip has to be known before "main_game_window" is built, since that layout holds the
    // clip widget whose path and object are checked at the end.
    ASSERT_EQ(
        clips.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeClip, "booster_ef", "clip.xml").View(),
                            vx::test::ArrayData(vx::test::ReadTextFile(data / "clips" / "booster_ef.xml"))),
        vx::res::ResOk);

    // Starts only now, so the count at the end covers building the widgets and looking them up,
    // not the loading of the files above.
    vx::test::CLogCapture log;
    const vx::misc::CPtr<CWindow> level = new CWindow();
    ASSERT_TRUE(gui.LoadWindow(vx::IdString("main_game_window"), level.Get()));
    const vx::misc::CPtr<CBonusDialog> dialog = new CBonusDialog();
    dialog->Setup();
    const vx::misc::CPtr<CBonusWidget> row = new CBonusWidget(3);
    ASSERT_TRUE(row->LoadFromTemplate(CBonusWidget::TemplateId));

    // The table holds raw pointers; the three smart pointers above keep the roots alive while it
    // is used.
    const struct
    {
        const vx::gui::CBaseWidget* m_Layout;
        const char* m_Id;
        bool (*m_Is)(const vx::gui::CWidget*);
    } cases[] = {
        {level.Get(), "bonuses", &Is<game::CWidget>},
        {level.Get(), "bonuses_container", &Is<vx::gui::CWidget>},
        {level.Get(), "car_buff_button", &Is<vx::gui::CButtonWidget>},
        {level.Get(), "ground_buff_button", &Is<vx::gui::CButtonWidget>},
        {level.Get(), "bear_buff_button", &Is<vx::gui::CButtonWidget>},
        {level.Get(), "meet_buff_button", &Is<vx::gui::CButtonWidget>},
        {level.Get(), "house_buff_button", &Is<vx::gui::CButtonWidget>},
        {level.Get(), "animal_buff_button", &Is<vx::gui::CButtonWidget>},
        {level.Get(), "bonuses_button", &Is<vx::gui::CButtonWidget>},
        {level.Get(), "booster_ef", &Is<vx::gui::CClipWidget>},
        {dialog.Get(), "table", &Is<CListBoxWidget>},
        {dialog.Get(), "ok", &Is<vx::gui::CButtonWidget>},
        {dialog.Get(), "close", &Is<vx::gui::CButtonWidget>},
        {row.Get(), "count", &Is<CLabelExtWidget>},
        {row.Get(), "caption", &Is<CLabelExtWidget>},
        {row.Get(), "description", &Is<CLabelExtWidget>},
        {row.Get(), "highlight", &Is<vx::gui::CImageWidget>},
        {row.Get(), "icon", &Is<vx::gui::CImageWidget>},
        {row.Get(), "apply_button", &Is<vx::gui::CButtonWidget>},
        {row.Get(), "roulette_button", &Is<vx::gui::CButtonWidget>},
    };
    // A failed EXPECT does not stop the loop, so one run names every bad id: without "icon" in the
    // row, the look-up gives null, the check is false and "icon" is printed.
    for (const auto& c : cases)
        EXPECT_TRUE(c.m_Is(c.m_Layout->FindChild(vx::IdString(c.m_Id), true).Get())) << c.m_Id;
    // The dialog's six rows are of the row kind.
    const auto* table = dynamic_cast<CListBoxWidget*>(dialog->FindChild(vx::IdString("table"), true).Get());
    // Stops the test here, as the lines below dereference the pointer.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_Items.size(), 6u);
    EXPECT_TRUE(Is<CBonusWidget>(table->m_Items.front().Get()));
    // The clip carries the path and the picture the activation moves.
    const auto* clip =
        dynamic_cast<vx::gui::CClipWidget*>(level->FindChild(vx::IdString("booster_ef"), true).Get());
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip->m_Clip.FindPath(vx::IdString("path")), nullptr);
    EXPECT_NE(clip->m_Clip.FindObject(vx::IdString("object")), nullptr);
    EXPECT_EQ(log.CountContaining("Assertion failed"), 0u);
}

} // namespace
} // namespace game::test
