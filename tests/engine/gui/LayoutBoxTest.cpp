/*
 * Checks how layout boxes place widgets, how widgets follow a resized parent, and how the box tree
 * keeps in step with the widget tree. Most trees are loaded from short XML strings; resizing or
 * fitting the root then runs the layout, and the children are looked up by id and compared with
 * positions worked out by hand. The two trees don't have the same shape, since boxes such as hbox
 * and spacer have no widget of their own. The later tests therefore remove, reload and clone
 * widgets and then look at both trees.
 */
#include "vx/gui/LayoutBox.h"

#include "support/LogCapture.h"
#include "support/gui/GuiXml.h"
#include "vx/gui/ToolTipHelperWidget.h"
#include "vx/gui/Widget.h"
#include "vx/gui/WidgetFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using core::CVector2;
using gui::CWidget;
using CLayoutBox = gui::CBaseWidget::CLayoutBox;
using WidgetPtr = misc::CPtr<CWidget>;

// Pasted in as a child of the root element, this takes 10 from each side, so the space to share
// out is 20 smaller in both directions.
constexpr const char* s_Insets10 =
    R"(<named_object name="insets"><insets left="10" right="10" top="10" bottom="10"/></named_object>)";
constexpr const char* s_SideInsets10 =
    R"(<named_object name="insets"><insets left="10" right="10"/></named_object>)";

// Returns a reference into the tree, so the caller must keep root alive while using it. An unknown
// id fails the test but gives back the root, which lets the remaining checks run without a null
// dereference; a fatal assertion is not possible in a function that returns a value.
CWidget& Child(const WidgetPtr& root, const char* id)
{
    const WidgetPtr child = root->FindDescendant(IdString(id));
    EXPECT_TRUE(child) << id;
    return child ? *child : *root;
}

// The tolerance of 0.01 allows for shares such as 66.67 that have no exact value.
void ExpectAt(const WidgetPtr& root, const char* id, CVector2 position, CVector2 size)
{
    const CWidget& child = Child(root, id);
    EXPECT_NEAR(child.m_Position.X, position.X, 0.01f) << id;
    EXPECT_NEAR(child.m_Position.Y, position.Y, 0.01f) << id;
    EXPECT_NEAR(child.GetSize().X, size.X, 0.01f) << id;
    EXPECT_NEAR(child.GetSize().Y, size.Y, 0.01f) << id;
}

TEST(guiLayoutBox, PlacesAndSizesTheChildrenOfItsWidget)
{
    // Used by two cases: one resizes the box, the other fits it to its content.
    const std::string vbox =
        std::string(R"(<box_widget orient="vertical" align="center" pack="end">)") + s_Insets10 +
        R"(<box_widget id="a" width="50" height="20"/><box_widget id="b" width="80" height="30"/>)"
        R"(</box_widget>)";
    const struct
    {
        const char* m_Name;
        std::string m_Xml;
        // Each check gets a freshly loaded root and sets the size itself, so no case sees the
        // layout of another.
        std::function<void(const WidgetPtr&)> m_Check;
    } cases[] = {
        {"flex shares the free space",
         std::string(R"(<box_widget width="300" height="40">)") + s_SideInsets10 +
             R"(<box_widget id="a" width="80"/><box_widget id="b" flex="1"/><box_widget id="c" flex="2"/></box_widget>)",
         [](const WidgetPtr& root)
         {
             // 300 less the insets of 20 and the fixed 80 leaves 200, shared 1 to 2 as 66.67 and
             // 133.33. Each child starts where the one before it ends: 10, 90 and 156.67. The
             // height is not reduced, as these insets are only at the sides.
             root->SetSize(300, 40);
             ExpectAt(root, "a", {10, 0}, {80, 40});
             ExpectAt(root, "b", {90, 0}, {66.67f, 40});
             ExpectAt(root, "c", {156.67f, 0}, {133.33f, 40});
         }},
        {"pack center",
         std::string(R"(<box_widget pack="center">)") + s_SideInsets10 +
             R"(<box_widget id="a" width="50"/><box_widget id="b" width="70"/></box_widget>)",
         [](const WidgetPtr& root)
         {
             // The children need 120 of the inner 200. Half of the remaining 80 goes in front, so
             // the first starts at 10 + 40 = 50 and the second at 100.
             root->SetSize(220, 0);
             EXPECT_FLOAT_EQ(Child(root, "a").m_Position.X, 50);
             EXPECT_FLOAT_EQ(Child(root, "b").m_Position.X, 100);
         }},
        {"a vertical box aligned center, packed at the end", vbox,
         [](const WidgetPtr& root)
         {
             // The inner height is 80 and the children use 50, so the 30 left over goes above
             // them: 10 + 30 = 40, then 60. Across, each is centred by itself in the inner 180,
             // which gives 10 + (180 - 50) / 2 = 75 and 10 + (180 - 80) / 2 = 60.
             root->SetSize(200, 100);
             ExpectAt(root, "a", {75, 40}, {50, 20});
             ExpectAt(root, "b", {60, 60}, {80, 30});
         }},
        {"Measure changes nothing, Fit shrinks to the content", vbox,
         [](const WidgetPtr& root)
         {
             root->SetSize(200, 100);
             // The widest child plus insets is 80 + 20 = 100, and the heights add up to 20 + 30 +
             // 20 = 70. Measure just reports this, so the size must still be 200 by 100
             // afterwards.
             EXPECT_EQ(root->GetLayoutBox()->Measure(), (CVector2{100, 70}));
             EXPECT_EQ(root->GetSize(), (CVector2{200, 100}));
             root->GetLayoutBox()->Fit();
             EXPECT_EQ(root->GetSize(), (CVector2{100, 70}));
             // After Fit no free height is left, so the children start right at the inset, and the
             // narrower one is centred in the inner 80: 10 + (80 - 50) / 2 = 25.
             ExpectAt(root, "a", {25, 10}, {50, 20});
             ExpectAt(root, "b", {10, 30}, {80, 30});
         }},
        {"align end",
         std::string(R"(<box_widget align="end">)") + s_Insets10 +
             R"(<box_widget id="a" width="30" height="20"/></box_widget>)",
         [](const WidgetPtr& root)
         {
             // The end of the inner height is 90, so a child 20 high starts at 70. Along the box
             // it stays at the start, 10.
             root->SetSize(200, 100);
             ExpectAt(root, "a", {10, 70}, {30, 20});
         }},
        {"a box's minimum holds against its box, not against a direct SetSize",
         R"(<box_widget><box_widget id="a" flex="1" width="100"/><box_widget id="b" flex="1"/></box_widget>)",
         [](const WidgetPtr& root)
         {
             // Equal flex would give each 75. The first is held at its minimum of 100, but the
             // second still gets its 75, so together they take 175 of a box 150 wide.
             root->SetSize(150, 20);
             EXPECT_FLOAT_EQ(Child(root, "a").GetSize().X, 100);
             EXPECT_FLOAT_EQ(Child(root, "b").GetSize().X, 75);
             // The minimum is applied by the box when it lays out its children; a size set on the
             // widget itself may go below it.
             Child(root, "a").SetSize(60, 20);
             EXPECT_FLOAT_EQ(Child(root, "a").GetSize().X, 60);
         }},
        {"a spacer takes the free space",
         R"(<box_widget><box_widget id="a" width="50"/><spacer flex="1"/><box_widget id="c" width="70"/></box_widget>)",
         [](const WidgetPtr& root)
         {
             // The spacer's size is read from the box tree, where it is the second child: 300 - 50
             // - 70 = 180. It pushes the last box to 50 + 180 = 230.
             root->SetSize(300, 10);
             EXPECT_FLOAT_EQ(root->GetLayoutBox()->m_Children[1]->m_Size.X, 180);
             EXPECT_FLOAT_EQ(Child(root, "a").m_Position.X, 0);
             EXPECT_FLOAT_EQ(Child(root, "c").m_Position.X, 230);
         }},
        {"an absolutely placed box is left out of the flow and placed by ArrangeAll",
         R"(<box_widget width="400" height="300" pack="end">)"
         R"(<box_widget id="a" x="-10" y="-10" width="100" height="50" abs_pos="true" anchor="right-bottom,right-bottom"/>)"
         R"(<box_widget id="f" width="40" height="10"/></box_widget>)",
         [](const WidgetPtr& root)
         {
             // Arrange handles the flow alone. The other child is packed at the end, 400 - 40 =
             // 360, as if the absolute one were not there, and that one still has its raw x and y.
             root->GetLayoutBox()->Arrange();
             ExpectAt(root, "a", {-10, -10}, {100, 50});
             EXPECT_FLOAT_EQ(Child(root, "f").m_Position.X, 360);
             // Now x and y count as an offset from the place where both right-bottom corners meet:
             // 400 - 100 - 10 = 290 and 300 - 50 - 10 = 240.
             root->GetLayoutBox()->ArrangeAll();
             ExpectAt(root, "a", {290, 240}, {100, 50});
             EXPECT_FLOAT_EQ(Child(root, "f").m_Position.X, 360);
         }},
        {"centre on centre",
         R"(<box_widget width="400" height="300">)"
         R"(<box_widget id="a" width="100" height="50" abs_pos="true" anchor="center,center"/></box_widget>)",
         [](const WidgetPtr& root)
         {
             // The child's centre is put on the parent's: (400 - 100) / 2 = 150 and (300 - 50) / 2
             // = 125.
             root->GetLayoutBox()->ArrangeAll();
             ExpectAt(root, "a", {150, 125}, {100, 50});
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        c.m_Check(LoadWidget(c.m_Xml));
    }
}

TEST(guiLayoutBox, ReadsAnchorsAsKeywordsOrFourNumbers)
{
    using Anchor = std::optional<CVector2>;
    // The two halves, the widget's own anchor and its parent's, are read together or not at all.
    // One keyword alone, three numbers, or a value that is not finite leaves both empty. A blank
    // after the comma is accepted between numbers but not between keywords.
    const struct
    {
        const char* m_Text;
        Anchor m_Self;
        Anchor m_Parent;
    } cases[] = {
        {"right-top", {}, {}},
        {"left-top,center", CVector2{0, 0}, CVector2{0.5f, 0.5f}},
        {"right-bottom,right-bottom", CVector2{1, 1}, CVector2{1, 1}},
        {"0.5 0, 0.5 0", CVector2{0.5f, 0}, CVector2{0.5f, 0}},
        {"left-top, center", {}, {}},
        {"1 1, 0", {}, {}},
        {"", {}, {}},
        {"nan 0, 0.5 0", {}, {}},
        {"0 0, inf 0", {}, {}},
    };
    for (const auto& c : cases)
    {
        CLayoutBox box(nullptr);
        // Starts from a value no case expects, so a rejected text is seen to clear an earlier
        // anchor rather than just leave an unset one alone.
        box.m_SelfAnchor = CVector2{9, 9};
        box.LoadAnchor(CGuiXml(std::string(R"(<box anchor=")") + c.m_Text + R"("/>)").Element());
        EXPECT_EQ(box.m_SelfAnchor, c.m_Self) << c.m_Text;
        EXPECT_EQ(box.m_ParentAnchor, c.m_Parent) << c.m_Text;
    }
    // Starts after the loop, which loads the same text, so that the message is counted for a
    // single load.
    CLogCapture log;
    CLayoutBox box(nullptr);
    box.LoadAnchor(CGuiXml(R"(<box anchor="nan 0, 0.5 0"/>)").Element());
    EXPECT_EQ(log.Count("gui", misc::LogWarning, "Layout anchor 'nan 0, 0.5 0' is not four finite numbers; not anchored"),
              1u);
}

TEST(guiLayoutBox, AnElementMetAgainInsideItsOwnChildrenLoadsThemOnceAndLogsTheLoop)
{
    // The button's label is loaded from its template, whose child is a button of that template again.
    const CGuiXml xml(
        R"(<box_widget id="root"><button_widget id="outer" button_template="loop"/></box_widget>)",
        R"(<GUITemplates><label_template id="caption"/>)"
        R"(<button_template id="loop" label_template="caption">)"
        R"(<button_widget id="inner" button_template="loop"/></button_template></GUITemplates>)");
    CLogCapture log;

    const WidgetPtr root = xml.Load();

    // The outer button's template creates this one, which names the same template again. It is
    // still created, but the children that would repeat the chain without end are left out.
    const WidgetPtr inner = root->FindDescendant(IdString("inner"));
    ASSERT_TRUE(inner);
    EXPECT_FALSE(inner->FindDescendant(IdString("inner")));
    EXPECT_EQ(
        log.Count(
            "res", misc::LogError,
            "GUI element 'button_template' id 'loop' holds widgets that load it again: they are left out"),
        1u);
}

TEST(guiLayoutBoxAnchors, ParentResizesMoveOrStretchByTheAnchorBits)
{
    constexpr uint32_t L = CWidget::AnchorLeft;
    constexpr uint32_t R = CWidget::AnchorRight;
    constexpr uint32_t T = CWidget::AnchorTop;
    constexpr uint32_t B = CWidget::AnchorBottom;
    // The parent grows by 100 each way, to 500 by 400, with the child at (20, 10) and 300 by 100.
    // Anchored on both sides, the child takes the 100 into its size; on the far side only, into
    // its position. Anchored on neither, it scales by 500 / 400 = 1.25, so 20 becomes 25 and 300
    // becomes 375. An old size of 0 gives no ratio, so the child stays as it was.
    const struct
    {
        const char* m_Name;
        uint32_t m_Anchors;
        CVector2 m_OldParent;
        CVector2 m_Position;
        CVector2 m_Size;
    } cases[] = {
        {"left and right stretch", L | R | T, {400, 300}, {20, 10}, {400, 100}},
        {"right keeps the right margin", R | T, {400, 300}, {120, 10}, {300, 100}},
        {"neither scales", T, {400, 300}, {25, 10}, {375, 100}},
        {"left stays", L | T, {400, 300}, {20, 10}, {300, 100}},
        {"top and bottom stretch", L | T | B, {400, 300}, {20, 10}, {300, 200}},
        {"neither from an empty parent keeps its place", 0, {0, 0}, {20, 10}, {300, 100}},
    };
    for (const auto& c : cases)
    {
        CWidget parent;
        // The sizes are written to the fields directly, so that the SetSize below is the one
        // resize the child goes through.
        parent.m_Size = c.m_OldParent;
        const WidgetPtr child = new CWidget(IdString(), 0, 0, c.m_Anchors);
        child->m_Position = {20, 10};
        child->m_Size = {300, 100};
        parent.AddChild(child);
        parent.SetSize(500, 400);
        EXPECT_EQ(child->m_Position, c.m_Position) << c.m_Name;
        EXPECT_EQ(child->GetSize(), c.m_Size) << c.m_Name;
    }
}

// Searches depth first below the given box, which is itself not counted. Boxes are compared by
// address alone, so the one searched for is not read.
bool ListsBox(const CLayoutBox& tree, const CLayoutBox* box)
{
    for (const CLayoutBox::Ptr& child : tree.m_Children)
    {
        if (child.get() == box || ListsBox(*child, box))
            return true;
    }
    return false;
}

TEST(guiLayoutBoxRemoval, ADetachedChildLeavesTheBoxTreeAtAnyDepth)
{
    // The widget is a direct child of the root, yet its box lies two hboxes down. Removing it from
    // the root therefore has to search the whole box tree, not just the root box's own children.
    const WidgetPtr root =
        LoadWidget(R"(<box_widget><hbox><hbox><box_widget id="deep"/></hbox></hbox></box_widget>)");
    const WidgetPtr deep = root->FindChild(IdString("deep"), false);
    ASSERT_TRUE(deep);
    const CLayoutBox* deepBox = deep->GetLayoutBox().get();
    ASSERT_TRUE(ListsBox(*root->GetLayoutBox(), deepBox));
    root->RemoveChild(deep);
    // The tree is looked at after Update, so nothing is asserted about its state between the two
    // calls.
    root->Update();
    EXPECT_FALSE(ListsBox(*root->GetLayoutBox(), deepBox));
    EXPECT_EQ(deep->m_Parent, nullptr);
}

// Boxes left in a tree by a reload or by RemoveAllChildren outlive their widgets; they then lay out
// nothing (the suite runs under ASan).
TEST(guiLayoutBoxRemoval, BoxesOfReleasedWidgetsForgetThem)
{
    // The size comes from the innermost widget alone, so fitting the outermost one shows whether
    // that widget's box still counts.
    const char* xml =
        R"(<box_widget id="g"><box_widget id="p"><box_widget id="c" width="10" height="10"/></box_widget></box_widget>)";
    {
        const WidgetPtr g = LoadWidget(xml);
        const WidgetPtr p = g->FindChild(IdString("p"), false);
        WidgetPtr c = p->FindChild(IdString("c"), false);
        g->GetLayoutBox()->Fit();
        ASSERT_EQ(p->GetSize(), (CVector2{10, 10}));
        // Holding the box itself, not just its address, lets the test read it after the widget has
        // gone.
        const CLayoutBox::Ptr oldBox = c->GetLayoutBox();
        // Reloading gives the widget another box, while the first remains listed in the parent's
        // tree, as checked below.
        c->LoadFromXml(CGuiXml(R"(<box_widget width="20"/>)").Element(), core::g_EmptySettingsGroup);
        p->RemoveChild(c);
        p->Update();
        // Drops the last reference, which destroys the widget; its old box must then point to
        // nothing.
        c = nullptr;
        EXPECT_TRUE(ListsBox(*p->GetLayoutBox(), oldBox.get()));
        EXPECT_EQ(oldBox->m_Widget, nullptr);
        g->GetLayoutBox()->Fit();
        // Neither the first width of 10 nor the reloaded 20 may count any more, so the parent fits
        // to nothing.
        EXPECT_EQ(p->GetSize(), (CVector2{0, 0}));
    }
    {
        const WidgetPtr g = LoadWidget(xml);
        const WidgetPtr p = g->FindChild(IdString("p"), false);
        g->GetLayoutBox()->Fit();
        ASSERT_EQ(g->GetSize(), (CVector2{10, 10}));
        // This also takes away the parent's own box, so the outermost widget has to fit to zero
        // without it.
        p->RemoveAllChildren();
        EXPECT_EQ(p->GetLayoutBox(), nullptr);
        g->GetLayoutBox()->Fit();
        EXPECT_EQ(g->GetSize(), (CVector2{0, 0}));
    }
}

// A null from Clone stands for a kind that can't be copied; CloneWidget must then skip the widget
// and log it.
class CUncopiedWidget final : public CWidget
{
public:
    CWidget* Clone() const override { return nullptr; }
};

CWidget* CreateUncopied()
{
    return new CUncopiedWidget();
}

TEST(guiCloneWidget, CopiesTheTreeInTheSourcesOrderWithItsBoxesAndSkipsKindsWithoutCopies)
{
    // Has to come before the load, which looks the element name up to create the widget.
    gui::CWidgetFactory::Instance().Register(IdString("uncopied_widget"),
                                             gui::CWidgetFactory::Creator(&CreateUncopied));
    const WidgetPtr source =
        LoadWidget(R"(<box_widget id="root" tool_tip_text="tip" layer="3">)"
                   R"(<hbox><box_widget id="a" width="30"/><uncopied_widget id="u"/></hbox>)"
                   R"(<box_widget id="b" width="40" layer="9"/></box_widget>)");
    // A second widget of this kind, added without any XML, so that the skipping is tested both for
    // a loaded child and for one added by hand. Together they account for the two log messages
    // expected below.
    source->AddChild(new CUncopiedWidget());
    source->SetSize(200, 50);
    CLogCapture log;

    const WidgetPtr clone = gui::CloneWidget(*source);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->m_CloneSource, source.Get());
    EXPECT_EQ(clone->m_Layer, 3u);
    // Each copy records the widget it was made from, so comparing these records with the source's
    // children, less the uncopied ones, checks order and completeness at once.
    std::vector<const gui::CBaseWidget*> sources;
    for (const WidgetPtr& child : clone->m_Children)
    {
        sources.push_back(child->m_CloneSource);
        EXPECT_EQ(child->m_Parent, clone.Get());
    }
    std::vector<const gui::CBaseWidget*> expected;
    for (const WidgetPtr& child : source->m_Children)
    {
        if (!dynamic_cast<CUncopiedWidget*>(child.Get()))
            expected.push_back(child.Get());
    }
    EXPECT_EQ(sources, expected);
    EXPECT_EQ(clone->m_Children.size(), 3u); // a, b and the tool-tip helper
    EXPECT_TRUE(clone->FindChild(IdString("ToolTipHelperWidget"), false));
    EXPECT_EQ(log.CountContaining("is not cloned"), 2u);

    const CLayoutBox::Ptr box = clone->GetLayoutBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->m_Widget, clone.Get());
    // The tool-tip helper is a child widget but has no entry here, so there are three children and
    // two boxes. Inside the hbox, the box of the skipped widget is gone too, leaving one.
    ASSERT_EQ(box->m_Children.size(), 2u); // the hbox and b's box
    ASSERT_EQ(box->m_Children[0]->m_Children.size(), 1u);
    EXPECT_EQ(box->m_Children[0]->m_Children[0]->m_Widget, clone->FindChild(IdString("a"), false).Get());
    EXPECT_EQ(box->m_Children[1]->m_Widget, clone->FindChild(IdString("b"), false).Get());
    EXPECT_EQ(box->m_Children[1]->m_MinSize, source->GetLayoutBox()->m_Children[1]->m_MinSize);
    // Given the size of its source, the copy must arrive at the same positions, which it can do
    // only if its boxes move its own widgets.
    clone->SetSize(200, 50);
    EXPECT_EQ(Child(clone, "b").m_Position, Child(source, "b").m_Position);
}

} // namespace
} // namespace vx::test
