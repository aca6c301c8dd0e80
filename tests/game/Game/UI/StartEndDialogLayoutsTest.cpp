/*
 * Loads the start-level and end-level windows and the goal row's template, then checks widgets in
 * them against a table of layout, id and expected kind. The three roots are loaded once, before
 * the loop, and each table row picks its root by the address of its layout id. A log capture made
 * before any loading shows at the end whether an assertion was logged on the way.
 */
#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/Window.h"
#include "Game/UI/EndLevelDialog.h"
#include "Game/UI/StartLevelDialog.h"
#include "GameWidgetKinds.h"

#include "game/ShippedGui.h"
#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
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
#include <string>

namespace game::test
{
namespace
{

using KindCheck = std::function<bool(const vx::gui::CWidget&)>;

// The returned check uses dynamic_cast, so a class derived from T passes too. Is<CWidget>()
// therefore accepts whatever the lookup returns, and those rows only ask that the id exists.
template <typename T> KindCheck Is()
{
    return [](const vx::gui::CWidget& widget) { return dynamic_cast<const T*>(&widget) != nullptr; };
}

// Every widget the start-level and end-level dialogs look up, in the kind they take it as, from our layouts
// through the game's widget factory; building the windows asserts nothing.
TEST(LevelScreenLayouts, StartAndEndDialogs)
{
    vx::test::CResourceManagerScope resources;
    const vx::test::CTestRendering rendering{vx::platform::gfx::Backend::Recording};
    vx::test::CLogCapture log;
    vx::gui::CGuiFactory gui;
    vx::test::CFakeGuiHost host;
    ASSERT_EQ(OfferShippedGui(gui), vx::res::ResOk);

    struct SRow
    {
        // The loop compares addresses, not text, so a table row must be built from start, end or
        // row itself. A copy of one of these ids would be taken for the goal row.
        const vx::IdString& layout;
        const char* id;
        KindCheck kind;
    };
    const vx::IdString& start = CStartLevelDialog::LayoutId;
    const vx::IdString& end = CEndLevelDialog::LayoutId;
    const vx::IdString& row = CStartLevelDialog::CGoalRow::TemplateId;
    const auto label = Is<vx::gui::CLabelWidget>();
    const auto any = Is<vx::gui::CWidget>();
    const auto clip = Is<vx::gui::CClipWidget>();
    const SRow rows[] = {
        {start, "level_name", label},
        {start, "best_time", label},
        {start, "prize", label},
        {start, "gold_time", label},
        {start, "gold_prize", label},
        {start, "silver_time", label},
        {start, "silver_prize", label},
        {start, "table", Is<CListBoxWidget>()},
        {start, "tokens", any},
        {row, "image", Is<vx::gui::CImageWidget>()},
        {row, "value", label},
        {end, "level_name", label},
        {end, "time", label},
        {end, "best_time", label},
        {end, "best_time_text", label},
        {end, "coins", label},
        {end, "bonus", label},
        {end, "bank", label},
        {end, "gold_prize_image", any},
        {end, "gold_prize_text", any},
        {end, "silver_prize_image", any},
        {end, "silver_prize_text", any},
        {end, "simple_prize_image", any},
        {end, "best_time_clip", any},
        {end, "golden_silver_stars", clip},
        {end, "new_time", clip},
    };
    // The widgets are declared after the factory and the rendering, so these pointers are released
    // before either of them is destroyed.
    const vx::misc::CPtr<CWindow> startWindow = new CWindow();
    ASSERT_TRUE(gui.LoadWindow(start, startWindow.Get()));
    const vx::misc::CPtr<CWindow> endWindow = new CWindow();
    ASSERT_TRUE(gui.LoadWindow(end, endWindow.Get()));
    const vx::misc::CPtr<vx::gui::CWidget> rowWidget = new vx::gui::CWidget();
    ASSERT_TRUE(rowWidget->LoadFromTemplate(row));
    for (const SRow& r : rows)
    {
        // A layout that is neither start nor end falls through to the goal row. The casts give
        // both window branches the base type, so the reference binds to the widget itself.
        const vx::gui::CBaseWidget& root =
            &r.layout == &start ? static_cast<vx::gui::CBaseWidget&>(*startWindow)
            : &r.layout == &end ? static_cast<vx::gui::CBaseWidget&>(*endWindow)
                                : *rowWidget;
        const vx::misc::CPtr<vx::gui::CWidget> widget = root.FindChild(vx::IdString(r.id), true);
        // A missing widget ends the test here, since the next line dereferences it; a wrong kind
        // lets the remaining rows run.
        ASSERT_TRUE(widget) << r.layout.CStr() << " " << r.id;
        EXPECT_TRUE(r.kind(*widget)) << r.layout.CStr() << " " << r.id;
    }
    EXPECT_EQ(log.CountContaining("Assertion failed"), 0u);
    // The factory is a local, so the global is cleared while it still lives and cannot be left
    // pointing at it.
    g_GuiFactory = nullptr;
}

} // namespace
} // namespace game::test
