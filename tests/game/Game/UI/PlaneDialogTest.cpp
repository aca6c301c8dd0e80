/*
 * Drives the dialog that orders goods for the airplane, on a small farm with two goods on offer. A
 * helper struct sets the plane's level and the shop's level, opens the dialog and waits for its
 * show effect; the tests then press row buttons, boxes and the closing buttons as a player would.
 * A press on a row puts units into boxes, and total, buttons, hint and "ok" follow from that, so
 * the tests read the state back through those. Only "ok" touches the farm's coins and the plane
 * itself.
 */
#include "Game/UI/PlaneDialog.h"

#include "Common/UI/ListBoxWidget.h"
#include "Game/UI/OrderTableRow.h"
#include "Game/service/Airplane.h"
#include "Shop/Shop.h"

#include "TradeFarm.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "game/Shop/ShopItemLevels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

constexpr int32_t Egg = 1;   // price 10, 4 to a box
constexpr int32_t Flour = 2; // price 30, 3 to a box

// The dialog of level 2's airplane over the farm, opened and through its show effect.
struct SPlaneDialog
{
    // The plane gets its level before the dialog opens, because the boxes are laid out for that
    // level. The plane's level and the shop's are set apart from each other: the first decides the
    // number of slots, the second whether the hint to a bigger plane may show.
    explicit SPlaneDialog(unsigned planeLevel = 1, bool pausing = true, int shopLevel = 0)
        : m_Farm(WithShop(shopLevel), 2, pausing)
    {
        Plane().SetLevel(planeLevel);
        m_Dialog = CPlaneDialog::Show(Plane(), m_Farm.Parent());
        m_Farm.Run();
    }

    // The hook runs later, when the farm fills its shop, so the level is captured by value.
    static SFarmContent WithShop(int shopLevel)
    {
        SFarmContent content = PlaneContent();
        content.m_FillShop = [shopLevel](CShop& shop) { SetItemLevel(shop, "airplane", shopLevel); };
        return content;
    }

    // Looked up in the scene at each call and followed without a check: the level must have an
    // airplane.
    CAirplane& Plane() { return *CAirplane::Find(*m_Farm.m_View->GetScene()); }

    // Finds a row by the type of its goods, passing over list items that are not order rows. When
    // none matches, the failure is recorded and the first item is returned only because a
    // reference needs something to refer to.
    COrderTableRow& Row(int32_t type)
    {
        for (const CListBoxWidget::ItemPtr& item : m_Dialog->GetItemsWidget()->m_Items)
            if (auto* row = dynamic_cast<COrderTableRow*>(item.Get()); row && row->GetItem().m_Type == type)
                return *row;
        ADD_FAILURE() << "no row of type " << type;
        return dynamic_cast<COrderTableRow&>(*m_Dialog->GetItemsWidget()->m_Items.front());
    }

    // Searches below the given parent only, which keeps rows apart although their buttons share
    // the same ids.
    vx::gui::CButtonWidget& Button(const vx::gui::CBaseWidget& parent, const char* id)
    {
        auto* button = dynamic_cast<vx::gui::CButtonWidget*>(parent.FindChild(vx::IdString(id), true).Get());
        EXPECT_NE(button, nullptr) << id;
        return *button;
    }

    // "one", "five" or "ten" of the type's row.
    void Order(int32_t type, const std::string& units) { m_Farm.Press(Button(Row(type), ("button_" + units).c_str())); }

    // One number for each box in the order of the slots. An empty box counts as 0 and is not asked
    // for its item.
    std::vector<int32_t> BoxCounts() const
    {
        std::vector<int32_t> counts;
        for (const auto& box : m_Dialog->GetBoxes())
            counts.push_back(box->IsEmpty() ? 0 : box->GetItem().GetCount());
        return counts;
    }

    // Which of the row's buttons are enabled: "1", "5", "10" in that order.
    std::string Enabled(int32_t type)
    {
        static const std::pair<const char*, const char*> buttons[] = {
            {"button_one", "1"}, {"button_five", "5"}, {"button_ten", "10"}};
        // Joined with spaces and without one in front: with only the last button disabled the
        // result is "1 5", with all of them disabled it is empty.
        std::string enabled;
        for (const auto& [id, text] : buttons)
            if (Button(Row(type), id).GetState() != vx::gui::CButtonWidget::StateDisabled)
                enabled += enabled.empty() ? text : std::string(" ") + text;
        return enabled;
    }

    std::u16string Total() { return m_Dialog->GetWidget<vx::gui::CLabelWidget>(vx::IdString("cost_label"))->GetText(); }
    // True once the parent has another modal or none, or once the dialog is marked as detached.
    // The struct's own pointer keeps the dialog alive, so its flags can still be read after
    // closing.
    bool Closed()
    {
        return m_Farm.Parent().GetModal().Get() != m_Dialog.Get() ||
               (m_Dialog->m_Flags & vx::gui::CBaseWidget::FlagDetached);
    }

    CTradeFarm m_Farm;
    vx::misc::CPtr<CPlaneDialog> m_Dialog;
};

// Compares the places of boxes and locks with the numbers of the layout for two plane levels.
// Level 1 has two slots and level 3 has four, which leaves five and three places locked.
TEST(PlaneDialog, OffersAsManyBoxesAsThePlanesLevelHasSlotsAndLocksTheOtherPlaces)
{
    for (const unsigned level : {1u, 3u})
    {
        SPlaneDialog plane(level);
        // The measures are read from the layout itself, so moving the row there does not break the
        // test.
        const vx::core::CSettingsGroup* boxes = BoxesElement("plane_dialog");
        ASSERT_NE(boxes, nullptr);
        const float x = static_cast<float>(boxes->GetAttributeInt(vx::IdString("x")));
        const float y = static_cast<float>(boxes->GetAttributeInt(vx::IdString("y")));
        const float space = static_cast<float>(boxes->GetAttributeInt(vx::IdString("space")));
        const float size = static_cast<float>(boxes->GetAttributeInt(vx::IdString("size")));
        const size_t slots = plane.Plane().GetUpgradeRecord().m_Slots;
        ASSERT_EQ(plane.m_Dialog->GetBoxes().size(), slots) << level;
        for (size_t i = 0; i < slots; ++i)
        {
            const CSaleBoxWidget& box = *plane.m_Dialog->GetBoxes()[i];
            // Boxes stand side by side after the leading space: with x 10, space 5 and size 40,
            // the third box would be at 10 + 5 + 2 * 40 = 95.
            EXPECT_EQ(box.GetPosition(), (vx::core::CVector2{x + space + static_cast<float>(i) * size, y})) << i;
            EXPECT_EQ(box.GetSize(), (vx::core::CVector2{size, size}));
            EXPECT_TRUE(box.m_Flags & vx::gui::CBaseWidget::FlagHidden) << "an empty box is hidden";
        }
        // The locked places fill the row up to seven, touching the boxes.
        const std::vector<vx::core::CVector2> locked = LockedPlaces(*plane.m_Dialog);
        EXPECT_EQ(locked.size(), CPlaneDialog::PlaceCount - slots) << level;
        for (const vx::core::CVector2& place : locked)
        {
            EXPECT_EQ(place.Y, y);
            // Only a lower bound: no lock may lie over an open box.
            EXPECT_GE(place.X, x + space + static_cast<float>(slots) * size);
        }
        EXPECT_FALSE(plane.m_Dialog->IsOkEnabled());
        EXPECT_EQ(plane.m_Farm.Assertions(""), 0);
    }
}

// Orders from the rows' buttons: the boxes fill in order up to each kind's box capacity, the total follows,
// the buttons follow the coins left and the hint shows once units find no box, unless the shop's plane is
// its biggest.
TEST(PlaneDialog, RowsFillTheBoxesAndFollowTheCoinsLeft)
{
    // Eggs cost 10 and go 4 to a box, flour costs 30 and goes 3 to a box. Five eggs of 95 coins
    // leave 45, enough for one more but not for five. Ten eggs into two boxes load 8, and only
    // those 8 are charged. In "two kinds" the second egg joins the first in its box though flour
    // was loaded in between: 2 * 10 + 5 * 30 = 170.
    const struct
    {
        const char* m_Name;
        unsigned m_PlaneLevel;
        int m_ShopLevel;
        int m_Coins;
        std::vector<std::pair<int32_t, std::string>> m_Presses;
        std::vector<int32_t> m_Boxes;
        std::u16string m_Total;
        std::string m_EggButtons;
        bool m_Hint;
    } cases[] = {
        {"nothing ordered", 1, 0, 95, {}, {0, 0}, u"0", "1 5", false},
        {"five of 95 coins", 1, 0, 95, {{Egg, "five"}}, {4, 1}, u"50", "1", false},
        {"ten into three boxes", 2, 0, 1000, {{Egg, "ten"}}, {4, 4, 2}, u"100", "1 5 10", false},
        {"ten into two boxes", 1, 0, 1000, {{Egg, "ten"}}, {4, 4}, u"80", "1 5 10", true},
        {"the biggest plane bought", 1, 2, 1000, {{Egg, "ten"}}, {4, 4}, u"80", "1 5 10", false},
        {"two kinds", 3, 0, 1000, {{Egg, "one"}, {Flour, "five"}, {Egg, "one"}}, {2, 3, 2, 0}, u"170", "1 5 10",
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        SPlaneDialog plane(c.m_PlaneLevel, true, c.m_ShopLevel);
        plane.m_Farm.SetCoins(c.m_Coins);
        // A few frames let the rows see the new coins, as a press on a button still disabled would
        // order nothing.
        plane.m_Farm.Run(32);
        for (const auto& [type, units] : c.m_Presses)
            plane.Order(type, units);
        EXPECT_EQ(plane.BoxCounts(), c.m_Boxes);
        EXPECT_EQ(plane.Total(), c.m_Total);
        EXPECT_EQ(plane.Enabled(Egg), c.m_EggButtons);
        EXPECT_EQ(plane.m_Dialog->IsOverloadShown(), c.m_Hint);
        // Each case with a press gets at least one unit into a box, so "ok" depends on whether
        // anything was pressed.
        EXPECT_EQ(plane.m_Dialog->IsOkEnabled(), !c.m_Presses.empty());
        EXPECT_EQ(plane.m_Farm.Assertions(""), 0);
    }
}

// Starts from ten eggs on a plane of two slots: 4 and 4 are loaded and two find no place, which
// brings up the hint. The boxes are then emptied one after the other until nothing is ordered.
TEST(PlaneDialog, EmptyingTheBoxesTakesTheUnitsOutOfTheOrderAndAPressOnTheHintHidesIt)
{
    SPlaneDialog plane(1);
    plane.Order(Egg, "ten");
    ASSERT_TRUE(plane.m_Dialog->IsOverloadShown());
    plane.m_Farm.Press(*plane.m_Dialog->GetWidget<vx::gui::CWidget>(vx::IdString("overload_widget")));
    EXPECT_FALSE(plane.m_Dialog->IsOverloadShown());
    // Counting starts afresh after each call, so this drops what the presses so far have recorded.
    plane.m_Farm.Count("");

    plane.m_Farm.Press(*plane.m_Dialog->GetBoxes()[0]);
    // The second box keeps its place and its four eggs; units do not move up into the box that was
    // emptied.
    EXPECT_EQ(plane.BoxCounts(), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(plane.Total(), u"40");
    ASSERT_EQ(plane.m_Dialog->GetOrder().size(), 1u);
    // The order follows the boxes, so the line of eggs shrinks from 8 to 4 and stays a single
    // line.
    EXPECT_EQ(plane.m_Dialog->GetOrder()[0].GetCount(), 4);
    EXPECT_TRUE(plane.m_Dialog->IsOkEnabled());
    EXPECT_EQ(plane.m_Farm.Count("item_cancel"), 1);

    plane.m_Farm.Press(*plane.m_Dialog->GetBoxes()[1]);
    EXPECT_TRUE(plane.m_Dialog->GetOrder().empty());
    EXPECT_EQ(plane.Total(), u"0");
    EXPECT_FALSE(plane.m_Dialog->IsOkEnabled());
    // An empty box takes no press.
    plane.m_Farm.Press(*plane.m_Dialog->GetBoxes()[1]);
    // One for the second box, emptied since the last count, and none for the press on it once it
    // was empty.
    EXPECT_EQ(plane.m_Farm.Count("item_cancel"), 1);
    EXPECT_EQ(plane.m_Farm.Assertions(""), 0);
}

// Plays the three ways out of the dialog with an order in the boxes and compares the farm's coins,
// the plane's state and the dialog's closing.
TEST(PlaneDialog, OkPaysTheTotalAndSendsThePlaneWithTheOrderWhileCancelAndEscapeLeaveBoth)
{
    {
        SPlaneDialog plane(3);
        plane.m_Farm.SetCoins(1000);
        // Separate presses on the same row must add up to one line of the order, checked below as
        // a single entry with a count of 3.
        for (int i = 0; i < 3; ++i)
            plane.Order(Egg, "one");
        plane.Order(Flour, "one");
        plane.Order(Flour, "one");
        plane.m_Farm.Press(*plane.m_Dialog->GetWidget<vx::gui::CButtonWidget>(vx::IdString("ok")));
        plane.m_Farm.Run();
        // Three eggs for 30 and two bags of flour for 60 leave 910 of the 1000 coins.
        EXPECT_EQ(plane.m_Farm.m_View->GetCoinsCount(), 1000 - 3 * 10 - 2 * 30);
        EXPECT_EQ(plane.Plane().m_State, CAirplane::StateFlying);
        const std::vector<CSaleItem>& order = plane.Plane().GetItems();
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order[0].m_Type, Egg);
        EXPECT_EQ(order[0].GetCount(), 3);
        EXPECT_EQ(order[1].m_Type, Flour);
        EXPECT_EQ(order[1].GetCount(), 2);
        EXPECT_TRUE(plane.Closed());
    }
    for (const bool escape : {false, true})
    {
        SCOPED_TRACE(escape ? "Escape" : "cancel");
        SPlaneDialog plane(1);
        plane.m_Farm.SetCoins(500);
        plane.Order(Egg, "five");
        if (escape)
            plane.m_Dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
        else
            plane.m_Farm.Press(*plane.m_Dialog->GetWidget<vx::gui::CButtonWidget>(vx::IdString("cancel")));
        plane.m_Farm.Run();
        // Ordering five eggs for 50 has taken no coins yet, so there is nothing to give back.
        EXPECT_EQ(plane.m_Farm.m_View->GetCoinsCount(), 500);
        EXPECT_EQ(plane.Plane().m_State, CAirplane::StateReady);
        EXPECT_TRUE(plane.Closed());
    }
}

// The dialog pauses the level unless its layout says otherwise; a level running under it may spend the coins
// the order counted on: "ok" is refused then, and each row asserts once, not every frame.
TEST(PlaneDialog, UnderARunningLevelOkIsRefusedWhileTheCoinsDoNotCoverTheOrder)
{
    // The level's clock must advance under the dialog exactly when the dialog does not pause it.
    for (const bool pausing : {true, false})
    {
        SPlaneDialog plane(1, pausing);
        const int32_t before = plane.m_Farm.m_Harness.LevelTime();
        plane.m_Farm.Run(160);
        EXPECT_EQ(plane.m_Farm.m_Harness.LevelTime() > before, !pausing) << pausing;
    }

    SPlaneDialog plane(1, false);
    plane.m_Farm.SetCoins(1000);
    plane.Order(Egg, "five");
    ASSERT_TRUE(plane.m_Dialog->IsOkEnabled());
    plane.m_Farm.SetCoins(30); // below the total of 50
    // Runs for many frames on purpose: an assertion repeated in each of them would push the count
    // below past 2.
    plane.m_Farm.Run(160);
    EXPECT_FALSE(plane.m_Dialog->IsOkEnabled());
    // 30 coins less the total of 50 is -20, so not even a single unit can be added in either row.
    EXPECT_EQ(plane.Enabled(Egg), "");
    EXPECT_EQ(plane.Enabled(Flour), "");
    EXPECT_EQ(plane.m_Farm.Assertions("GetCoinsCount() - m_TotalCost) >= 0"), 2); // one a row

    // Even a press that reaches it: the coins stay, the plane stays home.
    plane.m_Dialog->OnEvent(vx::gui::CPushBehaviour::EventPressed,
                            plane.m_Dialog->GetWidget<vx::gui::CButtonWidget>(vx::IdString("ok")));
    // Time for a closing effect to run out, had one begun; without it Closed() could be false
    // merely because the dialog was still on its way.
    plane.m_Farm.Run();
    EXPECT_EQ(plane.m_Farm.m_View->GetCoinsCount(), 30);
    EXPECT_EQ(plane.Plane().m_State, CAirplane::StateReady);
    EXPECT_FALSE(plane.Closed());

    // Coins enough again: "ok" comes back and pays.
    plane.m_Farm.SetCoins(60);
    // The rows and "ok" take up the change in coins during a frame, not at the moment it is made.
    plane.m_Farm.Run(32);
    EXPECT_TRUE(plane.m_Dialog->IsOkEnabled());
    // Of the 60 coins the order takes 50, and the 10 left pay for just one more egg.
    EXPECT_EQ(plane.Enabled(Egg), "1");
}

} // namespace
} // namespace game::test
