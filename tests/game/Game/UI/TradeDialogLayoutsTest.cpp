/*
 * Checks the trade dialogs' layouts twice over a running farm: first as bare widget trees, then
 * through the dialogs' own Show functions. The first pass loads a fresh root for each table row
 * and tests that the id is there in the right kind. The second opens, runs and dismisses the plane
 * dialog and the shipment dialog at several upgrade levels. The farm's count of assertion lines
 * then covers both passes.
 */
#include "Common/UI/LayoutWidget.h"
#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/Widget.h"
#include "Common/UI/Window.h"
#include "Game/UI/PlaneDialog.h"
#include "Game/UI/ShipmentDialog.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"

#include "TradeFarm.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ProgressBarWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace game::test
{
namespace
{

// A plain function, so that its address fits the table's m_Is pointer. A null widget gives false,
// because dynamic_cast of null is null.
template <typename T> bool Is(const vx::gui::CWidget* widget)
{
    return dynamic_cast<const T*>(widget) != nullptr;
}

// Every widget the trade dialogs, their rows and their boxes look up, loaded from our data through the real
// widget factory; then both dialogs built over a farm, which logs no assertion.
TEST(LevelScreenLayouts, TradeDialogs)
{
    // The farm has to come first: its constructor registers the widget kinds and offers the
    // layouts that the loop below loads through g_GuiFactory.
    CTradeFarm farm(PlaneContent(), 2);
    const struct
    {
        const char* m_Layout;
        const char* m_Id;
        // Used only in the failure message; the check itself is m_Is, so the two must be kept in
        // step by hand.
        const char* m_Kind;
        bool (*m_Is)(const vx::gui::CWidget*);
    } rows[] = {
        {"plane_dialog", "items", "list box", &Is<CListBoxWidget>},
        {"plane_dialog", "cost_label", "label", &Is<vx::gui::CLabelWidget>},
        {"plane_dialog", "ok", "button", &Is<vx::gui::CButtonWidget>},
        {"plane_dialog", "cancel", "button", &Is<vx::gui::CButtonWidget>},
        {"plane_dialog", "overload_widget", "layout", &Is<CLayoutWidget>},
        {"order_table_row", "product_icon", "image", &Is<vx::gui::CImageWidget>},
        {"order_table_row", "product_cost", "label", &Is<vx::gui::CLabelWidget>},
        {"order_table_row", "button_one", "button", &Is<vx::gui::CButtonWidget>},
        {"order_table_row", "button_five", "button", &Is<vx::gui::CButtonWidget>},
        {"order_table_row", "button_ten", "button", &Is<vx::gui::CButtonWidget>},
        {"shipment_dialog", "first_table", "list box", &Is<CListBoxWidget>},
        {"shipment_dialog", "third_table", "list box", &Is<CListBoxWidget>},
        {"shipment_dialog", "panels", "widget", &Is<vx::gui::CWidget>},
        {"shipment_dialog", "cost_label", "label", &Is<vx::gui::CLabelWidget>},
        {"shipment_dialog", "ok", "button", &Is<vx::gui::CButtonWidget>},
        {"shipment_dialog", "cancel", "button", &Is<vx::gui::CButtonWidget>},
        {"shipment_dialog", "overload_widget", "layout", &Is<CLayoutWidget>},
        {"shipment_table_row", "product_icon", "image", &Is<vx::gui::CImageWidget>},
        {"shipment_table_row", "product_count", "label", &Is<vx::gui::CLabelWidget>},
        {"shipment_table_row", "product_cost", "label", &Is<vx::gui::CLabelWidget>},
        {"shipment_table_row", "button_one", "button", &Is<vx::gui::CButtonWidget>},
        {"shipment_table_row", "button_all", "button", &Is<vx::gui::CButtonWidget>},
        {"sale_box_widget", "image", "image", &Is<vx::gui::CImageWidget>},
        {"sale_box_widget", "progress", "progress bar", &Is<vx::gui::CProgressBarWidget>},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.m_Layout) + " " + row.m_Id);
        const std::string layout = row.m_Layout;
        // Keeps the loaded tree alive after the branch's own pointer has gone out of scope.
        vx::misc::CPtr<vx::gui::CBaseWidget> root;
        // The name decides how a layout is loaded: "plane_dialog" goes through LoadWindow into a
        // CWindow, "order_table_row" through LoadFromTemplate into a CWidget. A new window layout
        // in the table needs the "_dialog" ending.
        if (layout.ends_with("_dialog"))
        {
            const vx::misc::CPtr<CWindow> window = new CWindow();
            EXPECT_TRUE(g_GuiFactory->LoadWindow(vx::IdString(row.m_Layout), window.Get()));
            root = window;
        }
        else
        {
            const vx::misc::CPtr<CWidget> widget = new CWidget();
            EXPECT_TRUE(widget->LoadFromTemplate(vx::IdString(row.m_Layout)));
            root = widget;
        }
        const vx::misc::CPtr<vx::gui::CWidget> found = root->FindChild(vx::IdString(row.m_Id), true);
        // Found is tested first, so a missing id fails like a wrong kind and m_Is gets a real
        // widget. The trace names the layout and id, and the loop goes on to the next row.
        EXPECT_TRUE(found && row.m_Is(found.Get())) << "not a " << row.m_Kind;
    }
    // The locked place has a picture of its own.
    const vx::misc::CPtr<CWidget> locked = new CWidget();
    EXPECT_TRUE(locked->LoadFromTemplate(vx::IdString("sale_box_widget_locked")));
    EXPECT_FALSE(locked->m_Children.empty());

    for (const unsigned level : {1u, 3u})
    {
        CAirplane& plane = *CAirplane::Find(*farm.m_View->GetScene());
        plane.SetLevel(level);
        // Holding the dialog keeps it valid for Dismiss after the frames have run. The second Run
        // gives the closing effect its time before the next round opens another dialog over the
        // same window.
        const vx::misc::CPtr<CPlaneDialog> dialog = CPlaneDialog::Show(plane, farm.Parent());
        farm.Run();
        dialog->Dismiss();
        farm.Run();
    }
    for (const int level : {1, 2, 3, 4})
    {
        CCar& truck = *CCar::Find(*farm.m_View->GetScene());
        // The upgrade is set before Show, so each dialog is built from the truck's new level.
        truck.SetUpgrade(level);
        const vx::misc::CPtr<CShipmentDialog> dialog =
            CShipmentDialog::Show(*CDepot::Find(*farm.m_View->GetScene()), truck, farm.Parent());
        farm.Run();
        dialog->Dismiss();
        farm.Run();
    }
    // The count starts where the farm's constructor ended, so lines logged while the level was
    // being set up are left out.
    EXPECT_EQ(farm.Assertions(""), 0);
}

} // namespace
} // namespace game::test
