/*
 * Exercises the list box through real layout elements: items are added, inserted, removed, dragged
 * and scrolled, and the tests then read positions, sizes and ownership straight from the widget's
 * fields. A list with a limit hands what it cannot hold to a slave list found by id among the
 * children of its parent, so the tests on slaves join the lists to one parent before adding items.
 * Items are plain probe widgets with a set size, which makes each expected position a sum of
 * widths or heights. A last test reads the settings of the scroll widget.
 */
#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ScrollWidget.h"

#include "support/LogCapture.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CVector2;
using vx::test::CProbeWidget;
using ListBoxPtr = vx::misc::CPtr<CListBoxWidget>;
using ItemPtr = CListBoxWidget::ItemPtr;

// Keeps the parent, the lists and the items alive for a whole test, so that a removed item can
// still be looked at afterwards.
class ListBox : public testing::Test
{
protected:
    // The list comes back without a parent. A slave named in the element is looked for when the
    // list joins one, not here.
    static ListBoxPtr Load(const std::string& element)
    {
        const vx::test::CGuiXml xml(element);
        ListBoxPtr list = new CListBoxWidget();
        list->LoadFromXml(xml.Element(), xml.Templates());
        return list;
    }

    // Items are recorded in the order they are made, so m_Items[0] is the first one created
    // wherever the lists have moved it since. Equal default sizes of 100 x 50 put neighbours 100
    // apart across and 50 apart down.
    ItemPtr Item(float width = 100.0f, float height = 50.0f)
    {
        ItemPtr item = CProbeWidget::Make(nullptr, "item").Get();
        item->SetSize(width, height);
        m_Items.push_back(item);
        return item;
    }

    // A list of three at most with the slave "spare", both children of one parent.
    void MakePair(const std::string& slaveElement = R"(<listbox_widget id="spare"/>)")
    {
        m_Slave = Load(slaveElement);
        m_List = Load(R"(<listbox_widget id="list" max_items="3" slave="spare"/>)");
        // The slave joins first: the list looks for "spare" as it is added, and would find nothing
        // if the order were reversed.
        m_Parent->AddChild(m_Slave);
        m_Parent->AddChild(m_List);
    }

    // Follows the list's own item order, not the order of creation, so a wrong order and a wrong
    // place both show up in one comparison.
    static std::vector<CVector2> Positions(const CListBoxWidget& list)
    {
        std::vector<CVector2> positions;
        for (const ItemPtr& item : list.m_Items)
            positions.push_back(item->GetPosition());
        return positions;
    }

    vx::misc::CPtr<CProbeWidget> m_Parent = CProbeWidget::Make(nullptr, "parent");
    ListBoxPtr m_List;
    ListBoxPtr m_Slave;
    std::vector<ItemPtr> m_Items;
};

// Without "horizontal" the two lines are columns and items fill them row by row: item 2 starts the
// second row at (0, 50). The list has no size of its own, so it takes 2 x 100 by 2 x 50.
TEST_F(ListBox, ItemsFillTheLinesOfTheGridInTurn)
{
    const ListBoxPtr list = Load(R"(<listbox_widget line_count="2"/>)");
    for (int i = 0; i < 4; ++i)
        list->AddItem(Item());
    EXPECT_EQ(Positions(*list), (std::vector<CVector2>{{0, 0}, {100, 0}, {0, 50}, {100, 50}}));
    EXPECT_EQ(list->GetSize(), (CVector2{100.0f, 100.0f}));
}

// Zero, an empty attribute and a negative count all end as one line, with one log entry each. The
// items are added to show that the layout works with the corrected count: the second lies beside
// the first at x = 100.
TEST_F(ListBox, ALineCountBelowOneGivesOneLineAndIsLogged)
{
    for (const char* count : {"0", "", "-2"})
    {
        vx::test::CLogCapture log;
        const ListBoxPtr list = Load(std::string(R"(<listbox_widget horizontal="true" line_count=")") + count +
                                     "\"/>");
        EXPECT_EQ(list->m_LineCount, 1) << count;
        EXPECT_EQ(log.CountContaining("line_count"), 1u) << count;
        list->AddItem(Item());
        list->AddItem(Item());
        EXPECT_EQ(Positions(*list), (std::vector<CVector2>{{0, 0}, {100, 0}})) << count;
    }
}

TEST_F(ListBox, AFullListOverflowsIntoItsSlaveAndPullsItsFirstItemBack)
{
    MakePair();
    // The limit is three, so items 0 to 2 stay and item 3 goes to the slave, which becomes its
    // parent.
    for (int i = 0; i < 4; ++i)
        m_List->AddItem(Item());
    ASSERT_EQ(m_List->m_Items.size(), 3u);
    ASSERT_EQ(m_Slave->m_Items.size(), 1u);
    EXPECT_EQ(m_Items[3]->m_Parent, m_Slave.Get());

    // Removing item 0 leaves room for one, so item 3 returns from the slave to the end of the list
    // and all three are laid out again from y = 0. The slave must give it up both as an item and
    // as a child, and shrinks to nothing.
    m_List->RemoveItem(m_Items[0]);
    EXPECT_TRUE(m_Items[0]->m_Flags & vx::gui::CBaseWidget::FlagDetached);
    EXPECT_EQ(m_List->m_Items, (std::vector<ItemPtr>{m_Items[1], m_Items[2], m_Items[3]}));
    EXPECT_EQ(Positions(*m_List), (std::vector<CVector2>{{0, 0}, {0, 50}, {0, 100}}));
    EXPECT_EQ(m_Items[3]->m_Parent, m_List.Get());
    EXPECT_TRUE(m_Slave->m_Children.empty());
    EXPECT_TRUE(m_Slave->m_Items.empty());
    EXPECT_EQ(m_Slave->GetSize(), (CVector2{0.0f, 0.0f}));
}

TEST_F(ListBox, InsertingIntoAFullListMovesItsLastItemToTheFrontOfTheSlave)
{
    MakePair();
    for (int i = 0; i < 4; ++i)
        m_List->AddItem(Item());
    const ItemPtr inserted = Item();
    // The second argument names the item to insert after. With 0, 1, 2 in the list and 3 in the
    // slave, the list becomes 0, inserted, 1, and item 2 is pushed out to stand before item 3,
    // which keeps the overall order.
    m_List->InsertItem(inserted, m_Items[0].Get());
    EXPECT_EQ(m_List->m_Items, (std::vector<ItemPtr>{m_Items[0], inserted, m_Items[1]}));
    EXPECT_EQ(Positions(*m_List), (std::vector<CVector2>{{0, 0}, {0, 50}, {0, 100}}));
    EXPECT_EQ(m_Slave->m_Items, (std::vector<ItemPtr>{m_Items[2], m_Items[3]}));
    EXPECT_EQ(Positions(*m_Slave), (std::vector<CVector2>{{0, 0}, {0, 50}}));
    EXPECT_EQ(m_Items[2]->m_Parent, m_Slave.Get());
    // The displaced item must leave the children as well as the items, or it would belong to two
    // lists.
    EXPECT_EQ(m_List->m_Children.size(), 3u);
}

TEST_F(ListBox, InsertingIntoAFullListWithoutSlaveGrowsItBeyondItsLimit)
{
    // The capture spans the adds as well as the insertion, so the single expected assertion is
    // counted over all four calls.
    vx::test::CLogCapture log;
    const ListBoxPtr list = Load(R"(<listbox_widget max_items="2"/>)");
    list->AddItem(Item());
    list->AddItem(Item());
    list->AddItem(Item());
    const ItemPtr inserted = Item();
    // A null predecessor puts the item at the very front. The limit is two, yet nothing is
    // dropped: four items end up 50 apart, down to y = 150.
    list->InsertItem(inserted, nullptr);
    EXPECT_EQ(log.CountAssertions("m_SlaveListBox"), 1u);
    EXPECT_EQ(list->m_Items.front(), inserted);
    EXPECT_EQ(Positions(*list), (std::vector<CVector2>{{0, 0}, {0, 50}, {0, 100}, {0, 150}}));
}

// The id matches but the widget is a probe, so the cast to a list box yields null. That is
// asserted once, and the list goes on without a slave.
TEST_F(ListBox, ASlaveOfAnotherKindIsReportedAndNotUsed)
{
    vx::test::CLogCapture log;
    const vx::misc::CPtr<CProbeWidget> spare = CProbeWidget::Make(nullptr, "spare");
    // The id is set by hand because the probe is not loaded from an element; it must be the
    // interned key for the list's search to match it.
    spare->m_Id = vx::core::InternKey(vx::IdString("spare"));
    m_Parent->AddChild(spare);
    m_List = Load(R"(<listbox_widget max_items="1" slave="spare"/>)");
    m_Parent->AddChild(m_List);
    EXPECT_EQ(log.CountAssertions("dynamic_cast<CListBoxWidget *>(widget.get())"), 1u);
    EXPECT_EQ(m_List->m_SlaveListBox, nullptr);
}

// A closed chain of full lists would pass an item round without end, so the link that would close
// it is refused.
TEST_F(ListBox, ASlaveChainLeadingBackToTheListIsRefusedWithALine)
{
    struct SCase
    {
        const char* m_What;
        std::vector<std::string> m_Elements; // joined in this order
        size_t m_Unlinked;                   // the list that gets no slave
        size_t m_Lines;                      // each refusal logs one
    };
    // With three lists, a and b find no slave on first joining, while c links to a. On re-joining
    // a links to b, then b finds c, whose chain runs c, a, b, so b is the one refused. A list
    // naming itself is refused at both joins, hence its two lines.
    const SCase cases[] = {
        {"itself", {R"(<listbox_widget id="a" max_items="1" slave="a"/>)"}, 0, 2},
        {"a pair",
         {R"(<listbox_widget id="a" max_items="1" slave="b"/>)", R"(<listbox_widget id="b" max_items="1" slave="a"/>)"},
         0, 1},
        {"three",
         {R"(<listbox_widget id="a" max_items="1" slave="b"/>)", R"(<listbox_widget id="b" max_items="1" slave="c"/>)",
          R"(<listbox_widget id="c" max_items="1" slave="a"/>)"},
         1, 1},
    };
    for (const SCase& c : cases)
    {
        vx::test::CLogCapture log;
        const vx::misc::CPtr<CProbeWidget> parent = CProbeWidget::Make(nullptr, "parent");
        std::vector<ListBoxPtr> lists;
        for (const std::string& element : c.m_Elements)
        {
            lists.push_back(Load(element));
            parent->AddChild(lists.back());
        }
        // Re-joined in turn, so that every list looks for its slave among all of them.
        for (const ListBoxPtr& list : lists)
            list->SetParent(parent.Get());
        EXPECT_EQ(log.CountContaining("whose slaves lead back to it; it gets no slave"), c.m_Lines) << c.m_What;
        EXPECT_EQ(lists[c.m_Unlinked]->m_SlaveListBox, nullptr) << c.m_What;
        // Each list holds one at most, so four items force an overflow. For three lists a keeps
        // one and passes three to b, which has no slave and keeps them.
        for (int i = 0; i < 4; ++i)
            lists.front()->AddItem(Item());
        size_t held = 0;
        for (const ListBoxPtr& list : lists)
            held += list->m_Items.size();
        // Summed over the lists, so an item lost or held twice would change the total.
        EXPECT_EQ(held, 4u) << c.m_What;
    }
}

TEST_F(ListBox, ADragGoingOnAfterTheListWasEmptiedEnds)
{
    const ListBoxPtr list = Load(R"(<listbox_widget horizontal="true" width="100" height="20"/>)");
    for (int i = 0; i < 3; ++i)
        list->AddItem(Item(60.0f, 20.0f));
    // Three items of 60 make 180 in a view of 100, so there is something to drag. Moving from 50
    // to 30 starts the drag that the removals then interrupt.
    list->OnMouseDown({50, 10}, 0, 0, false);
    list->OnMouseMove({30, 10}, 0, false);
    ASSERT_TRUE(list->m_Dragging);
    for (int i = 0; i < 3; ++i)
        list->RemoveItem(m_Items[i]);
    // A small step that would otherwise scroll on.
    EXPECT_FALSE(list->OnMouseMove({50, 10}, 0, false));
    EXPECT_FALSE(list->m_Dragging);
    // A large step after the drag has ended must do nothing either, as there is no item left to
    // measure the ends by.
    EXPECT_FALSE(list->OnMouseMove({-400, 10}, 0, false));
    EXPECT_TRUE(list->m_Items.empty());
}

TEST_F(ListBox, ADragFollowsHalfThePointerAndStopsAtEitherEnd)
{
    const ListBoxPtr list = Load(R"(<listbox_widget horizontal="true" width="100" height="20"/>)");
    for (int i = 0; i < 3; ++i)
        list->AddItem(Item(60.0f, 20.0f));
    ASSERT_EQ(list->m_ContentSize, (CVector2{180.0f, 20.0f}));

    // Right at the start: the content cannot pass its start.
    EXPECT_FALSE(list->OnMouseDown({50, 10}, 0, 0, false));
    // The content already stands at its start, so a pull to the right moves nothing, starts no
    // drag and is not taken by the list.
    EXPECT_FALSE(list->OnMouseMove({70, 10}, 0, false));
    EXPECT_FALSE(list->m_Dragging);
    EXPECT_EQ(list->m_Items[0]->GetPosition().X, 0.0f);

    list->OnMouseDown({50, 10}, 0, 0, false);
    // The pointer goes 20 to the left and the content half of that, from 0 to -10.
    list->OnMouseMove({30, 10}, 0, false);
    EXPECT_EQ(list->m_Items[0]->GetPosition().X, -10.0f);
    EXPECT_EQ(list->m_ScrollPos.X, -10.0f);
    // Far left: the last item ends at the view's end.
    list->OnMouseMove({-400, 10}, 0, false);
    EXPECT_FALSE(list->m_Dragging);
    EXPECT_EQ(list->m_Items[2]->GetPosition().X + 60.0f, 100.0f);
    EXPECT_EQ(list->m_ScrollPos.X, -80.0f);
}

// A list that takes its size from its content has no part out of view, so there is nothing to
// drag. Its size is worked out again on removal: 120 wide becomes 60, and the remaining item moves
// to x = 0.
TEST_F(ListBox, AListWithoutSizeFollowsItsContentAndIsNeverDragged)
{
    const ListBoxPtr list = Load(R"(<listbox_widget horizontal="true"/>)");
    list->AddItem(Item(60.0f, 20.0f));
    list->AddItem(Item(60.0f, 20.0f));
    EXPECT_EQ(list->GetSize(), (CVector2{120.0f, 20.0f}));
    list->OnMouseDown({10, 10}, 0, 0, false);
    list->OnMouseMove({-50, 10}, 0, false);
    EXPECT_FALSE(list->m_Dragging);
    EXPECT_EQ(list->m_Items[0]->GetPosition().X, 0.0f);
    list->RemoveItem(m_Items[0]);
    EXPECT_EQ(list->GetSize(), (CVector2{60.0f, 20.0f}));
    EXPECT_EQ(list->m_Items[0]->GetPosition().X, 0.0f);
}

TEST_F(ListBox, ScrollingMovesItemsAcrossOrBringsOneToTheStart)
{
    const ListBoxPtr list = Load(R"(<listbox_widget horizontal="true" width="100" height="20"/>)");
    for (int i = 0; i < 3; ++i)
        list->AddItem(Item(60.0f, 20.0f));
    // In a horizontal list this moves the items on y, across the line, and leaves their x places
    // at 0, 60 and 120.
    list->ScrollBy(159);
    EXPECT_EQ(Positions(*list), (std::vector<CVector2>{{0, -159}, {60, -159}, {120, -159}}));
    // Near the end the content's end stays at the view's end.
    list->ScrollToItem(m_Items[2].Get());
    EXPECT_EQ(list->m_Items[2]->GetPosition().X, 40.0f);
    EXPECT_EQ(list->m_ScrollPos.X, -80.0f);
    list->ScrollToItem(m_Items[0].Get());
    EXPECT_EQ(list->m_Items[0]->GetPosition().X, 0.0f);
    EXPECT_EQ(list->m_ScrollPos.X, 0.0f);
}

TEST(ScrollWidgetTest, ReadsItsStepSettings)
{
    // The threshold is present but empty, and has to read as zero rather than stop the other
    // settings from being read.
    const vx::test::CGuiXml xml(R"(<scrollable_widget step_size="12.5" threshold="" step_count="4"/>)");
    CScrollWidget widget;
    widget.LoadFromXml(xml.Element(), xml.Templates());
    EXPECT_FLOAT_EQ(widget.m_StepSize, 12.5f);
    EXPECT_FLOAT_EQ(widget.m_Threshold, 0.0f);
    EXPECT_EQ(widget.m_StepCount, 4);
}

} // namespace
} // namespace game::test
