/*
 * Drives the dialog that loads the truck with goods from the depot and animals from the farm. A
 * helper struct prepares the stock and the truck's level, opens the dialog over the farm and hands
 * out its rows and boxes. Loading moves units from a row into boxes and emptying a box moves them
 * back; the depot, the animals and the truck are changed by "ok" alone. The tests therefore
 * compare the tables, the boxes and the income while the dialog is open, and the farm itself after
 * it has closed.
 */
#include "Game/UI/ShipmentDialog.h"

#include "Common/UI/ListBoxWidget.h"
#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/UI/ShipmentTableRow.h"
#include "Game/objects/DepotItem.h"
#include "Game/pets/Pet.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Shop/Shop.h"

#include "TradeFarm.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/LabelWidget.h"
#include "game/Shop/ShopItemLevels.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game::test
{
namespace
{

constexpr int32_t Egg = 1;        // sale price 5, 4 to a box
constexpr int32_t Chicken = 1000; // sale price 50, 2 to a box
constexpr int32_t Cat = 1004;     // sale price 150, 1 to a box

// Level 2 of our farm (three chickens) with eggs in the depot, and the truck's shipment dialog over it, opened
// and through its show effect.
struct SShipment
{
    // Everything the dialog is to show has to be in place before Show: its tables and boxes are
    // made for the stock and the truck's level at that time. The truck's level decides the number
    // of boxes, the shop's level whether the hint may appear.
    explicit SShipment(int truckLevel = 1, int eggs = 10, bool pausing = true, int shopLevel = 0,
                       bool withCat = false)
        : m_Farm(WithShop(shopLevel), 2, pausing)
    {
        if (withCat)
        {
            // The cat is added and given its frames before the dialog opens, since a pausing
            // dialog would stop the level under it.
            m_Farm.m_View->AddCat(1);
            m_Farm.Run(3000);
        }
        Truck().SetUpgrade(truckLevel);
        if (eggs > 0)
            Store(Goods(Egg, eggs));
        m_Dialog = CShipmentDialog::Show(Depot(), Truck(), m_Farm.Parent());
        m_Farm.Run();
        // Drops what the setup has recorded, so that the tests count only what follows their own
        // actions.
        m_Farm.Count("");
    }

    // The level is captured by value because the hook is called after this function has returned.
    static SFarmContent WithShop(int shopLevel)
    {
        SFarmContent content = SampleFarmContent();
        content.m_FillShop = [shopLevel](CShop& shop) { SetItemLevel(shop, "car", shopLevel); };
        return content;
    }

    // Room is claimed, then the goods arrive.
    void Store(const CDepotItem& goods)
    {
        EXPECT_TRUE(Depot().AddItem(goods));
        Depot().ReceiveItem(goods);
    }

    // Works on a copy of the registered product, so price and box capacity come from the type, and
    // a test may alter the result without touching the other goods.
    static CDepotItem Goods(int32_t type, int32_t count)
    {
        CDepotItem item = CGameTypes::Instance().GetProductItem(type);
        item.SetCount(count);
        return item;
    }

    // Truck and depot are looked up at each call and followed without a check; the level must have
    // both.
    CCar& Truck() { return *CCar::Find(*m_Farm.m_View->GetScene()); }
    CDepot& Depot() { return *CDepot::Find(*m_Farm.m_View->GetScene()); }

    // The rows of the table: type and units left, in the table's order.
    static std::vector<std::pair<int32_t, int32_t>> Rows(const CListBoxWidget* table)
    {
        std::vector<std::pair<int32_t, int32_t>> rows;
        // List items that are not shipment rows are passed over, so the result has entries for
        // goods or animals only.
        for (const CListBoxWidget::ItemPtr& item : table->m_Items)
            if (const auto* row = dynamic_cast<const CShipmentTableRow*>(item.Get()))
                rows.emplace_back(row->GetItem().m_Type, row->GetItem().GetCount());
        return rows;
    }

    // Looks through the goods first and then the animals. For a missing type the failure is
    // recorded and the first animal row returned, which needs at least one animal on the farm; the
    // goods table would not do, as loading all the units empties it.
    CShipmentTableRow& Row(int32_t type)
    {
        for (CListBoxWidget* table : {m_Dialog->GetProductTable(), m_Dialog->GetPetTable()})
            for (const CListBoxWidget::ItemPtr& item : table->m_Items)
                if (auto* row = dynamic_cast<CShipmentTableRow*>(item.Get()); row && row->GetItem().m_Type == type)
                    return *row;
        ADD_FAILURE() << "no row of type " << type;
        return dynamic_cast<CShipmentTableRow&>(*m_Dialog->GetPetTable()->m_Items.front());
    }

    // "one" or "all" of the type's row.
    void Load(int32_t type, const std::string& units)
    {
        m_Farm.Press(*Row(type).FindChild(vx::IdString("button_" + units), true));
    }

    // One number for each box in order, with 0 for an empty box, whose item is not read.
    std::vector<int32_t> BoxCounts() const
    {
        std::vector<int32_t> counts;
        for (const auto& box : m_Dialog->GetBoxes())
            counts.push_back(box->IsEmpty() ? 0 : box->GetItem().GetCount());
        return counts;
    }

    std::u16string Income() { return m_Dialog->GetWidget<vx::gui::CLabelWidget>(vx::IdString("cost_label"))->GetText(); }
    void Press(const char* id) { m_Farm.Press(*m_Dialog->GetWidget<vx::gui::CWidget>(vx::IdString(id))); }

    CTradeFarm m_Farm;
    vx::misc::CPtr<CShipmentDialog> m_Dialog;
};

// Works out the places from the layout and compares them with the boxes, the top row from left to
// right and then the bottom row.
TEST(ShipmentDialog, OffersTheBoxesOfTheTrucksLevelInTwoOverlappingRowsOfFour)
{
    for (const int level : {1, 3})
    {
        SShipment shipment(level);
        const vx::core::CSettingsGroup* boxes = BoxesElement("shipment_dialog");
        ASSERT_NE(boxes, nullptr);
        // The layout has an entry for each truck level, found by its id, with the start of the
        // rows and the number of boxes in each.
        const vx::core::CSettingsGroup* upgrade =
            boxes->FindChildByAttribute(vx::IdString("upgrade"), vx::IdString("id"), std::to_string(level), false);
        ASSERT_NE(upgrade, nullptr);
        const float size = static_cast<float>(boxes->GetAttributeInt(vx::IdString("size")));
        const float x = static_cast<float>(upgrade->GetAttributeInt(vx::IdString("x")));
        const float y = static_cast<float>(upgrade->GetAttributeInt(vx::IdString("y")));
        // The rows are told apart by their order alone: the first child is the top row, the second
        // the bottom one.
        const int top = upgrade->Children()[0]->GetAttributeInt(vx::IdString("items"));
        const int bottom = upgrade->Children()[1]->GetAttributeInt(vx::IdString("items"));

        std::vector<vx::core::CVector2> expected;
        for (int c = 0; c < top; ++c)
            expected.push_back({x + static_cast<float>(c) * size, y});
        for (int c = 0; c < bottom; ++c)
            expected.push_back({x + static_cast<float>(c) * size, y + size - 1.0f});
        std::vector<vx::core::CVector2> placed;
        for (const auto& box : shipment.m_Dialog->GetBoxes())
            placed.push_back(box->GetPosition());
        EXPECT_EQ(placed, expected) << level;
        // Open boxes and locked places together must fill the whole grid.
        EXPECT_EQ(LockedPlaces(*shipment.m_Dialog).size(),
                  size_t(CShipmentDialog::RowCount * CShipmentDialog::ColumnCount - top - bottom))
            << level;
        EXPECT_FALSE(shipment.m_Dialog->IsOkEnabled());
        EXPECT_EQ(shipment.Income(), u"0");
        EXPECT_EQ(shipment.m_Farm.Assertions(""), 0);
    }
}

// Loads from the rows' buttons: boxes fill in order up to the kind's capacity, a row goes once all its units
// are loaded, the income follows, and the hint shows when units find no box, unless the shop's truck is its
// biggest.
TEST(ShipmentDialog, RowsMoveTheirUnitsIntoTheBoxesAndTheIncomeFollows)
{
    // An egg sells for 5 and goes 4 to a box, a chicken for 50 and goes 2 to a box. Ten eggs into
    // two boxes load 8 for an income of 40, and 2 stay in the row. Three chickens take two boxes
    // as 2 and 1; the egg then opens a third box rather than share the one half full, for 3 * 50 +
    // 5 = 155. m_Goods lists the goods table only, so chickens do not appear in it.
    const struct
    {
        const char* m_Name;
        int m_TruckLevel;
        int m_ShopLevel;
        std::vector<std::pair<int32_t, std::string>> m_Presses;
        std::vector<int32_t> m_Boxes;
        std::vector<std::pair<int32_t, int32_t>> m_Goods;
        std::u16string m_Income;
        bool m_Hint;
    } cases[] = {
        {"one egg", 1, 0, {{Egg, "one"}}, {1, 0}, {{Egg, 9}}, u"5", false},
        {"all into three boxes", 2, 0, {{Egg, "all"}}, {4, 4, 2}, {}, u"50", false},
        {"all into two boxes", 1, 0, {{Egg, "all"}}, {4, 4}, {{Egg, 2}}, u"40", true},
        {"the biggest truck bought", 1, 3, {{Egg, "all"}}, {4, 4}, {{Egg, 2}}, u"40", false},
        {"eggs and chickens", 3, 0, {{Chicken, "all"}, {Egg, "one"}}, {2, 1, 1, 0, 0}, {{Egg, 9}}, u"155", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        SShipment shipment(c.m_TruckLevel, 10, true, c.m_ShopLevel);
        for (const auto& [type, units] : c.m_Presses)
            shipment.Load(type, units);
        EXPECT_EQ(shipment.BoxCounts(), c.m_Boxes);
        EXPECT_EQ(SShipment::Rows(shipment.m_Dialog->GetProductTable()), c.m_Goods);
        EXPECT_EQ(shipment.Income(), c.m_Income);
        EXPECT_EQ(shipment.m_Dialog->IsOverloadShown(), c.m_Hint);
        // Each case gets at least one unit into a box, even those where some are left over.
        EXPECT_TRUE(shipment.m_Dialog->IsOkEnabled());
        EXPECT_EQ(shipment.m_Farm.Assertions(""), 0);
    }
}

// With a capacity of zero a box is full before the first unit, so loading must end with nothing
// moved and the hint shown.
TEST(ShipmentDialog, AKindOfNoBoxCapacityFindsNoBox)
{
    // Starts without eggs, so that the changed item stored below is the only stock of its type.
    SShipment shipment(1, 0);
    CDepotItem boxless = SShipment::Goods(Egg, 3);
    boxless.m_BoxCapacity = 0;
    shipment.Store(boxless);
    // The dialog opened by the constructor was filled before the goods were stored, so a new one
    // is opened and takes its place in the helper.
    shipment.m_Dialog = CShipmentDialog::Show(shipment.Depot(), shipment.Truck(), shipment.m_Farm.Parent());
    shipment.m_Farm.Run();
    shipment.Load(Egg, "one");
    EXPECT_EQ(shipment.BoxCounts(), (std::vector<int32_t>{0, 0}));
    // The units that found no box are still in their row, none lost on the way.
    EXPECT_EQ(SShipment::Rows(shipment.m_Dialog->GetProductTable()), (std::vector<std::pair<int32_t, int32_t>>{{Egg, 3}}));
    EXPECT_TRUE(shipment.m_Dialog->IsOverloadShown());
    EXPECT_FALSE(shipment.m_Dialog->IsOkEnabled());
}

// Each box filled raises product-shipped once, and for a cat or a dog helper-shipped just before it.
TEST(ShipmentDialog, EachBoxFilledRaisesTheShipmentEventsOnce)
{
    // Needs the cat on the farm and enough boxes for all three kinds: one for the cat, two for the
    // chickens and three for the eggs.
    SShipment shipment(4, 10, true, 0, true);
    ASSERT_FALSE(SShipment::Rows(shipment.m_Dialog->GetPetTable()).empty());
    shipment.Load(Cat, "all");
    std::vector<std::string> lines;
    for (const std::string& line : shipment.m_Farm.m_Harness.TakeTranscript())
        if (line.find("Shipped") != std::string::npos)
            lines.push_back(line.substr(line.find("hub ")));
    EXPECT_EQ(lines, (std::vector<std::string>{"hub HelperShipped", "hub ProductShipped"}));

    shipment.Load(Chicken, "all"); // three chickens, two to a box
    shipment.Load(Egg, "all");     // ten eggs, four to a box
    // Chickens fill boxes as 2 and 1, eggs as 4, 4 and 2. The event belongs to the box, not to the
    // unit: five events for thirteen units.
    EXPECT_EQ(shipment.m_Farm.Count("hub ProductShipped"), 2 + 3);
    EXPECT_EQ(shipment.m_Farm.Count("hub HelperShipped"), 0);
}

// Empties boxes out of order and checks that their units gather in one row again. The load is
// worth 10 * 5 + 50 = 100.
TEST(ShipmentDialog, EmptyingABoxPutsItsUnitsBackIntoTheirRowInTypeOrder)
{
    SShipment shipment(3);
    shipment.Load(Egg, "all"); // 4, 4, 2: the row goes
    shipment.Load(Chicken, "one");
    ASSERT_TRUE(SShipment::Rows(shipment.m_Dialog->GetProductTable()).empty());
    EXPECT_EQ(shipment.Income(), u"100");

    // The middle box of eggs: four units return, the row that had gone appears again, and the
    // income falls by 20.
    shipment.m_Farm.Press(*shipment.m_Dialog->GetBoxes()[1]);
    EXPECT_EQ(SShipment::Rows(shipment.m_Dialog->GetProductTable()), (std::vector<std::pair<int32_t, int32_t>>{{Egg, 4}}));
    EXPECT_EQ(shipment.Income(), u"80");
    EXPECT_EQ(shipment.m_Farm.Count("item_cancel"), 1);
    shipment.m_Farm.Press(*shipment.m_Dialog->GetBoxes()[0]);
    shipment.m_Farm.Press(*shipment.m_Dialog->GetBoxes()[2]);
    // The boxes return 4, 4 and 2 units, which must join in the one row of eggs instead of making
    // a row for each box.
    EXPECT_EQ(SShipment::Rows(shipment.m_Dialog->GetProductTable()), (std::vector<std::pair<int32_t, int32_t>>{{Egg, 10}}));
    EXPECT_TRUE(shipment.m_Dialog->IsOkEnabled()) << "a chicken is still loaded";

    // The chicken is still in the fourth box, as emptied boxes before it do not draw it forward.
    // It joins the two left in the row.
    shipment.m_Farm.Press(*shipment.m_Dialog->GetBoxes()[3]);
    EXPECT_EQ(SShipment::Rows(shipment.m_Dialog->GetPetTable()),
              (std::vector<std::pair<int32_t, int32_t>>{{Chicken, 3}}));
    EXPECT_EQ(shipment.Income(), u"0");
    EXPECT_FALSE(shipment.m_Dialog->IsOkEnabled());
    EXPECT_TRUE(shipment.m_Dialog->GetGoodsLoad().empty());
    EXPECT_TRUE(shipment.m_Dialog->GetAnimalLoad().empty());
    EXPECT_EQ(shipment.m_Farm.Assertions(""), 0);
}

// Loads two eggs and a chicken, then leaves by one button or the other and looks at the farm
// itself.
TEST(ShipmentDialog, OkShipsTheLoadWhileCancelLeavesDepotAnimalsAndTruck)
{
    for (const bool ok : {true, false})
    {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        SShipment shipment(3);
        // Counted before the load, since the number of animals comes from the level and only the
        // difference matters.
        const size_t animals = shipment.m_Farm.m_View->Objects().GetAnimals().size();
        shipment.Load(Egg, "one");
        shipment.Load(Egg, "one");
        shipment.Load(Chicken, "one");
        shipment.Press(ok ? "ok" : "cancel");
        shipment.m_Farm.Run();
        ASSERT_EQ(shipment.Depot().GetItems().size(), 1u);
        // The depot gives up the two loaded eggs on "ok"; until then loading has only set them
        // aside in the dialog.
        EXPECT_EQ(shipment.Depot().GetItems()[0].GetCount(), ok ? 8 : 10);
        EXPECT_EQ(shipment.m_Farm.m_View->Objects().GetAnimals().size(), ok ? animals - 1 : animals);
        EXPECT_EQ(shipment.Truck().m_State, ok ? CCar::StateRacing : CCar::StateHome);
        // The truck carries the income it is to bring: 60 for this load, and 0 when it never left.
        EXPECT_EQ(shipment.Truck().m_Cost, ok ? 2 * 5 + 50 : 0);
        EXPECT_EQ(shipment.m_Farm.Assertions(""), 0);
    }
}

// With the level running under the dialog, houses may take the loaded goods and animals may die before "ok":
// only what is still there is shipped and paid for.
TEST(ShipmentDialog, UnderARunningLevelOkShipsOnlyWhatTheFarmStillHolds)
{
    // The last argument keeps the level running under the dialog, so that depot and animals can
    // change after loading.
    SShipment shipment(3, 10, false);
    shipment.Load(Egg, "all");
    shipment.Load(Chicken, "all");
    EXPECT_EQ(shipment.Income(), u"200");

    // The dialog has all ten eggs in its boxes, while the depot now holds three at most.
    shipment.Depot().RemoveItem(SShipment::Goods(Egg, 7));
    CLevelObjects& objects = shipment.m_Farm.m_View->Objects();
    CPet* const lost = objects.GetAnimals().front();
    // The animal has to leave both the level's list and the scene to be gone, as if it had died.
    shipment.m_Farm.m_View->RemovePet(lost);
    lost->RemoveFromScene();
    shipment.m_Farm.Run(32);
    // The mill may have taken an egg meanwhile.
    ASSERT_EQ(shipment.Depot().GetItems().size(), 1u);
    // Read just before "ok" and used in the sums below, because the running level makes the exact
    // number uncertain.
    const int32_t eggs = shipment.Depot().GetItems()[0].GetCount();
    ASSERT_LE(eggs, 3);
    ASSERT_EQ(objects.GetAnimals().size(), 2u);

    shipment.Press("ok");
    shipment.m_Farm.Run();
    // What was still there has all gone with the truck, and the missing units have not stopped the
    // rest.
    EXPECT_TRUE(shipment.Depot().GetItems().empty());
    EXPECT_TRUE(objects.GetAnimals().empty());
    EXPECT_EQ(shipment.Truck().m_State, CCar::StateRacing);
    // Paid by what is shipped, not by the 200 shown at loading: with three eggs left it is 3 * 5 +
    // 2 * 50 = 115.
    EXPECT_EQ(shipment.Truck().m_Cost, eggs * 5 + 2 * 50);
    // The loss counts eggs and animals together: with three eggs left, seven eggs and one chicken
    // make 8 units, reported in a single message.
    EXPECT_EQ(shipment.m_Farm.m_Harness.Log().CountContaining(
                  "The shipment loses " + std::to_string(10 - eggs + 1) + " units"),
              1u);
    EXPECT_EQ(shipment.m_Farm.Assertions(""), 0);
}

} // namespace
} // namespace game::test
