/*
 * Pins down how the base widget converts points, keeps its children in order, passes on size and
 * flag changes, loads from XML, updates and draws. Probe widgets and probe effects write a line
 * into a shared log when they are called, so a test acts on a small tree and compares the log with
 * the expected lines, order included. The log fills across calls, which is why tests clear it
 * before the step they examine. Later tests change the tree from inside Update or Render handlers
 * and check which widgets are still visited and which parent links remain.
 */
#include "vx/gui/BaseWidget.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeEffect.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/ScopedDebugRender.h"
#include "vx/gui/ToolTipHelperWidget.h"
#include "vx/gui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CBaseWidget;
using gui::CWidget;
using Log = CProbeWidget::Log;
using Point = CBaseWidget::Point;
using ProbePtr = misc::CPtr<CProbeWidget>;

// ToLocal answers with s_Min in both coordinates when a point has no local position. The two
// limits are also where results too large for an integer end up.
constexpr int32_t s_Min = std::numeric_limits<int32_t>::min();
constexpr int32_t s_Max = std::numeric_limits<int32_t>::max();

core::CMatrix3 Scale(float sx, float sy)
{
    core::CMatrix3 m;
    m.SetScale(sx, sy);
    return m;
}

core::CMatrix3 Rotation(float angle)
{
    core::CMatrix3 m;
    m.SetRotation(angle);
    return m;
}

// ToLocal subtracts the position, undoes the transform and then rounds. In "exact position" 11 -
// 10.7 = 0.3 gives 0 and 0 + 3.7 gives 4; in "negative half" -1.5 gives -2 and -0.5 gives -1. The
// fraction of the position counts here, although drawing truncates it. Under a scale of 1e-9 the
// result is about 1e11 and saturates, whereas a transform with no inverse gives s_Min twice, even
// if just one axis is collapsed.
TEST(guiBaseWidgetToLocal, InvertsPositionAndTransformRoundingHalfAwayFromZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* m_Name;
        core::CVector2 m_Position;
        core::CMatrix3 m_Transform;
        Point m_Point;
        Point m_Expected;
    } cases[] = {
        {"exact position", {10.7f, -3.7f}, {}, {11, 0}, {0, 4}},
        {"negative half", {0.5f, 0.5f}, {}, {-1, 0}, {-2, -1}},
        {"scale", {10, 20}, Scale(2, 4), {30, 60}, {10, 10}},
        {"rounded scale", {0, 0}, Scale(4, 4), {2, -2}, {1, -1}},
        {"quarter turn", {0, 0}, Rotation(std::numbers::pi_v<float> / 2), {0, 10}, {10, 0}},
        {"collapsed is nowhere", {1, 1}, Scale(0, 0), {1, 1}, {s_Min, s_Min}},
        {"one collapsed axis is nowhere", {0, 0}, Scale(1, 0), {0, 0}, {s_Min, s_Min}},
        {"a tiny scale saturates", {0, 0}, Scale(1e-9f, 1e-9f), {100, -100}, {s_Max, s_Min}},
        {"a nan position is nowhere", {nan, 0}, {}, {0, 0}, {s_Min, s_Min}},
    };
    for (const auto& c : cases)
    {
        CWidget widget;
        widget.m_Position = c.m_Position;
        widget.m_Transform = c.m_Transform;
        EXPECT_EQ(widget.ToLocal(c.m_Point), c.m_Expected) << c.m_Name;
    }
}

// The list runs from the highest layer to the lowest, and a new child goes in front of those with
// the same layer. Layer 0 asks for the highest layer in use, with UINT32_MAX left out of the
// search: beside UINT32_MAX and 3 it becomes 3 and lands at index 1. If no other layer is in use
// it becomes 1.
TEST(guiBaseWidgetChildren, LayerZeroTakesTheTopLayerAndEveryChildGoesFirstAmongItsLayer)
{
    const struct
    {
        const char* m_Name;
        std::vector<uint32_t> m_Layers;
        uint32_t m_Added;
        std::vector<uint32_t> m_Expected;
        size_t m_At;
    } cases[] = {
        {"0 takes the top layer", {5, 3}, 0, {5, 5, 3}, 0},
        {"0 under the top-most -1 takes its neighbour's", {UINT32_MAX, 3}, 0, {UINT32_MAX, 3, 3}, 1},
        {"0 under -1 alone takes 1", {UINT32_MAX}, 0, {UINT32_MAX, 1}, 1},
        {"0 alone takes 1", {}, 0, {1}, 0},
        {"4 between 5 and 3", {5, 3}, 4, {5, 4, 3}, 1},
        {"an equal layer goes first", {5, 3}, 3, {5, 3, 3}, 1},
        {"-1 above all", {5}, UINT32_MAX, {UINT32_MAX, 5}, 0},
    };
    for (const auto& c : cases)
    {
        CWidget parent;
        for (const uint32_t layer : c.m_Layers)
            parent.AddChild(new CWidget(IdString(), layer));
        const misc::CPtr<CWidget> added = new CWidget(IdString(), c.m_Added);
        parent.AddChild(added);
        std::vector<uint32_t> layers;
        // The layers are read back from the widgets, since adding a child with layer 0 rewrites
        // its m_Layer.
        for (const auto& child : parent.m_Children)
            layers.push_back(child->m_Layer);
        EXPECT_EQ(layers, c.m_Expected) << c.m_Name;
        EXPECT_EQ(parent.m_Children[c.m_At], added) << c.m_Name;
        EXPECT_EQ(added->m_Parent, &parent) << c.m_Name;
    }
}

TEST(guiBaseWidgetChildren, AResortAfterALayerChangeIsStableAndKeepsMinusOneOnTop)
{
    CWidget parent;
    const misc::CPtr<CWidget> a = new CWidget(IdString("a"), 5);
    const misc::CPtr<CWidget> b = new CWidget(IdString("b"), 3);
    const misc::CPtr<CWidget> c = new CWidget(IdString("c"), 3);
    const misc::CPtr<CWidget> top = new CWidget(IdString("top"), UINT32_MAX);
    for (const auto& child : {a, b, c, top})
        parent.AddChild(child);
    // b and c share layer 3, and c was added later, so it stands in front of b.
    ASSERT_EQ(parent.m_Children, (std::vector<misc::CPtr<CWidget>>{top, a, c, b}));

    b->SetLayer(5);
    EXPECT_TRUE(parent.m_ResortChildren);
    EXPECT_EQ(parent.m_Children[3], b); // sorted only at the next Update
    parent.Update();
    // The sort keeps the order of equals: a was ahead of b and stays there. Adding b anew with
    // layer 5 would have put it in front of a.
    EXPECT_EQ(parent.m_Children, (std::vector<misc::CPtr<CWidget>>{top, a, b, c}));
    EXPECT_FALSE(parent.m_ResortChildren);
}

// The parts of a frame and of drawing that the probes log.
class guiBaseWidget : public ::testing::Test
{
protected:
    // Probes write to m_Log through this pointer, so none may outlive the fixture. A layer of 0
    // lets the parent choose.
    ProbePtr Probe(std::string name, float x = 0, float y = 0, float size = 10, uint32_t layer = 0)
    {
        return CProbeWidget::Make(&m_Log, std::move(name), x, y, size, layer);
    }
    // Clears the log first, so what a test reads afterwards comes from this one draw.
    void Draw(CBaseWidget& widget)
    {
        m_Log.clear();
        widget.Draw(m_Rendering.Renderer());
    }
    // The prefix should hold the whole name and the event, as in "child Render", to keep apart
    // widgets whose names begin alike.
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_Log)
        {
            if (line.starts_with(prefix))
                lines.push_back(line);
        }
        return lines;
    }

    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    // Outlines would add vertices of their own to what is drawn. The one test that needs them
    // switches them on for its own scope.
    CScopedDebugRender m_NoOutlines{false};
    Log m_Log;
};

TEST_F(guiBaseWidget, EdgeCases)
{
    const struct
    {
        const char* m_Name;
        std::function<void()> m_Run;
    } cases[] = {
        {"RemoveChild of another widget's child refuses",
         [&]
         {
             const ProbePtr a = Probe("a");
             const ProbePtr b = Probe("b");
             const ProbePtr child = Probe("child");
             a->AddChild(child);
             // The refusal must come before the child is touched, hence the check that its flags
             // are still 0.
             EXPECT_FALSE(b->RemoveChild(child));
             EXPECT_EQ(child->m_Flags, 0u);
             EXPECT_TRUE(a->RemoveChild(child));
             // The child was made with size 10. Once removed it counts as detached, and a detached
             // widget reports size 0.
             EXPECT_EQ(child->GetSize(), core::CVector2());
         }},
        {"a child removed after the update is drawn once more",
         [&]
         {
             const ProbePtr root = Probe("root");
             const ProbePtr child = Probe("child");
             root->AddChild(child);
             root->Update();
             // RemoveChild leaves the child in the list until the parent's next Update, so a draw
             // in between still shows it and the parent link is cleared later.
             root->RemoveChild(child);
             Draw(*root);
             EXPECT_EQ(Lines("child Render").size(), 1u);
             root->Update();
             Draw(*root);
             EXPECT_TRUE(Lines("child Render").empty());
             EXPECT_EQ(child->m_Parent, nullptr);
         }},
        {"the position is drawn truncated unless sub-pixel",
         [&]
         {
             const ProbePtr probe = Probe("p", 10.7f, -3.7f);
             // Truncation is towards zero, so -3.7 is drawn at -3, not -4.
             Draw(*probe);
             EXPECT_EQ(Lines("p Render"), (Log{"p Render at (10,-3) color (255,255,255,255) clip none"}));
             probe->SetFlags(CBaseWidget::FlagSubPixel);
             Draw(*probe);
             EXPECT_EQ(Lines("p Render"), (Log{"p Render at (10.7,-3.7) color (255,255,255,255) clip none"}));
         }},
        {"colours multiply down the tree",
         [&]
         {
             const ProbePtr parent = Probe("parent");
             const ProbePtr child = Probe("child");
             parent->m_Color = core::CColor(128, 255, 255, 255);
             child->m_Color = core::CColor(255, 255, 255, 128);
             parent->AddChild(child);
             Draw(*parent);
             // Each channel is multiplied as a fraction of 255: red 128 × 255 / 255 stays 128, and
             // alpha likewise takes the child's 128.
             EXPECT_EQ(Lines("child Render"),
                       (Log{"child Render at (0,0) color (128,255,255,128) clip none"}));
         }},
        {"XML never clears a flag",
         [&]
         {
             const misc::CPtr<CWidget> widget = LoadWidget(R"(<box_widget hidden="true" disabled="true"/>)");
             // The second load finds both flags set and says no to both. Attributes can turn these
             // flags on but not off.
             widget->LoadFromXml(CGuiXml(R"(<box_widget hidden="false" disabled="no"/>)").Element(),
                                 core::g_EmptySettingsGroup);
             EXPECT_EQ(widget->m_Flags, CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled);
         }},
        {"the hit test truncates the size and excludes the far edges",
         [&]
         {
             CWidget widget;
             // A width of 10.9 counts as 10, so x may be 0 to 9; a height of 5 allows y from 0 to
             // 4.
             widget.m_Size = {10.9f, 5.0f};
             EXPECT_TRUE(widget.HitTest({9, 0}));
             EXPECT_TRUE(widget.HitTest({0, 4}));
             EXPECT_FALSE(widget.HitTest({10, 0}));
             EXPECT_FALSE(widget.HitTest({0, 5}));
             EXPECT_FALSE(widget.HitTest({-1, 0}));
             // A size that isn't a number contains no point, and the huge height must not upset
             // the conversion to integers.
             widget.m_Size = {std::numeric_limits<float>::quiet_NaN(), 1e30f};
             EXPECT_FALSE(widget.HitTest({0, 0}));
         }},
        {"the same size tells no child",
         [&]
         {
             const ProbePtr parent = Probe("parent");
             const ProbePtr child = Probe("child");
             parent->AddChild(child);
             m_Log.clear();
             parent->SetSize(10, 10);
             EXPECT_TRUE(Lines("child Resized").empty());
             parent->SetSize(20, 10);
             // The logged numbers are the parent's size before the change, not its new size of 20
             // by 10.
             EXPECT_EQ(Lines("child Resized"), (Log{"child Resized 10 10"}));
         }},
        {"a detached widget reads size 0 and tells only from a size that was not 0",
         [&]
         {
             const ProbePtr parent = Probe("parent", 0, 0, 0);
             const ProbePtr child = Probe("child");
             parent->AddChild(child);
             parent->SetFlags(CBaseWidget::FlagDetached);
             m_Log.clear();
             // The size is stored although GetSize keeps answering 0. Going from 0 to 5 tells no
             // child; going from 5 to 8 does, with the stored 5 as the old size.
             parent->SetSize(5, 5);
             EXPECT_EQ(parent->GetSize(), core::CVector2());
             EXPECT_TRUE(Lines("child Resized").empty());
             parent->SetSize(8, 8);
             EXPECT_EQ(Lines("child Resized"), (Log{"child Resized 5 5"}));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Log.clear();
        c.m_Run();
    }
}

TEST_F(guiBaseWidget, FlagNotificationsSeeTheOldFlagsHiddenFirst)
{
    const ProbePtr probe = Probe("p");
    // The handler sets a flag in the middle of the change: the Disabled notification already sees
    // it, as flags 4, but the final value is worked out without it.
    probe->On("Hidden", [](CProbeWidget& p) { p.m_Flags |= CBaseWidget::FlagClip; });
    probe->SetFlags(CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled);
    EXPECT_EQ(m_Log, (Log{"p Hidden 1 flags 0", "p Disabled 1 flags 4"}));
    // What a notification changed is overwritten.
    EXPECT_EQ(probe->m_Flags, CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled);
    m_Log.clear();
    probe->ClearFlags(CBaseWidget::FlagDisabled);
    // Clearing also notifies before it changes anything, so the probe still sees 3, hidden and
    // disabled together.
    EXPECT_EQ(m_Log, (Log{"p Disabled 0 flags 3"}));
}

TEST_F(guiBaseWidget, UpdateRunsTheEffectsThenTheChildrenThenItselfUnlessDisabled)
{
    const ProbePtr root = Probe("root");
    const ProbePtr child = Probe("child");
    const ProbePtr disabled = Probe("disabled");
    const ProbePtr grandchild = Probe("grandchild");
    // Disabling stops the widget's own update but not the walk below it, so grandchild still runs
    // and no line for disabled appears.
    disabled->SetFlags(CBaseWidget::FlagDisabled);
    disabled->AddChild(grandchild);
    root->AddChild(disabled);
    // Added last to the same layer, so child is visited before disabled.
    root->AddChild(child);
    root->AddEffect(new CProbeEffect(m_Log, "first"));
    root->AddEffect(new CProbeEffect(m_Log, "second"));
    m_Log.clear();
    root->Update();
    EXPECT_EQ(m_Log, (Log{"first Update on root", "second Update on root", "child Update",
                          "grandchild Update", "root Update"}));
}

TEST_F(guiBaseWidget, OutlinesFollowTheSizeWithTheScaleTakenOut)
{
    // Overrides the fixture's setting until the end of the test.
    const CScopedDebugRender outlines(true);
    CWidget widget;
    widget.m_Position = {10, 10};
    widget.m_Size = {40, 20};
    widget.m_Transform = Scale(2, 1);
    widget.m_Color = core::CColor(255, 0, 0, 255);
    // Drawn hands over the recorded vertices and empties the record, so this call discards what
    // was there before.
    m_Rendering.Drawn();
    widget.Draw(m_Rendering.Renderer());
    const std::vector<graphics::CVertex> drawn = m_Rendering.Drawn();
    // Corners 0 (10,10), 1 (50,10), 2 (50,30), 3 (10,30), as pixel centres; lines 0-3, 1-0, 2-1, 3-2.
    const std::vector<std::pair<float, float>> expected = {{9.5f, 9.5f},  {9.5f, 29.5f},  {49.5f, 9.5f},
                                                           {9.5f, 9.5f},  {49.5f, 29.5f}, {49.5f, 9.5f},
                                                           {9.5f, 29.5f}, {49.5f, 29.5f}};
    // Four lines of two vertices each. The outline is 40 wide although the transform doubles the
    // width: the scale is taken out. The corner at 10 is drawn at 9.5 and the one at 50 at 49.5.
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        EXPECT_FLOAT_EQ(drawn[i].x, expected[i].first) << i;
        EXPECT_FLOAT_EQ(drawn[i].y, expected[i].second) << i;
        // The vertex colour is packed with alpha in the top byte, then red, green and blue, so
        // opaque red is 0xFFFF0000.
        EXPECT_EQ(drawn[i].diffuse, 0xFFFF0000u) << i;
    }

    widget.m_Transform = Scale(0, 1); // a collapsed row has no outline to draw
    widget.Draw(m_Rendering.Renderer());
    EXPECT_TRUE(m_Rendering.Drawn().empty());
}

TEST_F(guiBaseWidget, FindsChildrenDirectFirstThenDepthFirst)
{
    const ProbePtr root = Probe("root");
    const ProbePtr a = Probe("a");
    const ProbePtr deepTwin = Probe("twin");
    const ProbePtr b = Probe("b");
    const ProbePtr twin = Probe("twin");
    a->AddChild(deepTwin);
    root->AddChild(b);
    root->AddChild(a); // first
    b->AddChild(twin);
    // With false the search stays among the direct children, and both twins are one level deeper.
    EXPECT_EQ(root->FindChild(IdString("twin"), false).Get(), nullptr);
    // The walk goes down into a before it looks at b, and a comes first because it was added last
    // to the same layer.
    EXPECT_EQ(root->FindDescendant(IdString("twin")).Get(), deepTwin.Get());
    EXPECT_EQ(root->FindChild(IdString("b"), false).Get(), b.Get());
    // Ids are compared with regard to case, so "Twin" isn't found even with the deep search.
    EXPECT_EQ(root->FindChild(IdString("Twin"), true).Get(), nullptr);
}

TEST_F(guiBaseWidget, LoadsItsAttributesAndKeepsFieldsWhoseNumbersAreBad)
{
    CLogCapture log;
    const misc::CPtr<CWidget> widget =
        LoadWidget(R"(<box_widget id="panel" x="12px" y="-4.5" color="#128 10 20 30" layer="7"/>)");
    EXPECT_EQ(widget->GetId().Text(), "panel");
    // "12px" isn't read as 12: the whole attribute is rejected with one warning, x keeps its 0,
    // and y is still loaded.
    EXPECT_EQ(widget->m_Position, (core::CVector2{0.0f, -4.5f}));
    EXPECT_EQ(widget->m_BasePosition, widget->m_Position);
    // The text gives alpha first and then red, green and blue, while the constructor takes alpha
    // last.
    EXPECT_EQ(widget->m_Color, core::CColor(10, 20, 30, 128));
    EXPECT_EQ(widget->m_Layer, 7u);
    EXPECT_EQ(log.Count("xml", misc::LogWarning, "Element \"box_widget\" attribute \"x\" value \"12px\" is not a number"),
              1u);

    // With this off, a load leaves the id alone and still reads the other attributes.
    widget->m_IdFromXml = false;
    widget->LoadFromXml(CGuiXml(R"(<box_widget id="other" x=""/>)").Element(), core::g_EmptySettingsGroup);
    EXPECT_EQ(widget->GetId().Text(), "panel");
    EXPECT_EQ(widget->m_Position.X, 0.0f); // an empty number is 0
}

TEST_F(guiBaseWidget, ToolTipTextIsUtf8AndAReloadKeepsOneHelperWithTheNewText)
{
    CLogCapture log;
    const CGuiXml first(R"(<box_widget width="40" height="20" tool_tip_text="Grüße 🌱"/>)");
    const misc::CPtr<CWidget> widget = first.Load();
    // The tool tip is carried by a helper that the load adds as an ordinary child, so code that
    // counts or walks children meets it too.
    ASSERT_EQ(widget->m_Children.size(), 1u);
    auto* helper = dynamic_cast<gui::CToolTipHelperWidget*>(widget->m_Children[0].Get());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetText(), u"Grüße 🌱");
    // The length is in UTF-16 units: six for the word and the space, and two for the plant, which
    // needs a surrogate pair.
    EXPECT_EQ(helper->GetText().size(), 8u);
    EXPECT_EQ(helper->GetSize(), (core::CVector2{40, 20}));
    // Without a strings factory the text stays as written.
    EXPECT_EQ(log.CountContaining("g_StringsFactory != 0"), 1u);

    // The second load finds the helper made by the first and changes its text. Adding another
    // would leave two tool tips on one widget.
    widget->LoadFromXml(CGuiXml(R"(<box_widget tool_tip_text="again"/>)").Element(), first.Templates());
    ASSERT_EQ(widget->m_Children.size(), 1u);
    EXPECT_EQ(widget->m_Children[0].Get(), helper);
    EXPECT_EQ(helper->GetText(), u"again");
}

TEST_F(guiBaseWidget, LoadingFromAnElementNeedsTheGuiFactory)
{
    CLogCapture log;
    CWidget widget;
    // The fixture installs no gui factory, so the call logs a failed assertion and returns false
    // instead of using a null pointer.
    EXPECT_FALSE(widget.LoadFromTemplate(IdString("panel_template")));
    EXPECT_EQ(log.CountContaining("Assertion failed \"g_GuiFactory != 0\""), 1u);
}

TEST_F(guiBaseWidget, CornersAreTheRectangleThroughTransformAndPosition)
{
    CWidget widget;
    widget.m_Position = {100, 50};
    widget.m_Size = {20, 10};
    widget.m_Transform = Scale(2, 3);
    // The transform applies to the size and the position is added unscaled: 100 + 2 × 20 = 140 and
    // 50 + 3 × 10 = 80. The order is top left, top right, bottom right, bottom left.
    const std::array<core::CVector2, 4> expected = {{{100, 50}, {140, 50}, {140, 80}, {100, 80}}};
    EXPECT_EQ(widget.GetCorners(), expected);
}

// Reports one dependency and then returns a fixed result. The empty id it expects shows that a
// parent doesn't pass its own asset id on to its children.
class CDependentWidget final : public CWidget
{
public:
    explicit CDependentWidget(res::Result result) : m_Result(result) {}
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override
    {
        EXPECT_TRUE(assetId.IsEmpty());
        out.push_back(IdString("needed"));
        return m_Result;
    }

private:
    res::Result m_Result;
};

TEST_F(guiBaseWidget, DependenciesAreTheChildrensAndTheFirstFailureStopsTheWalk)
{
    CWidget parent;
    parent.AddChild(new CDependentWidget(res::ResOk));
    std::vector<IdString> ids;
    EXPECT_EQ(parent.CollectDependencies(ids, IdString("asset")), res::ResOk);
    parent.AddChild(new CDependentWidget(res::ResNotFound)); // first in the child order
    ids.clear();
    // Any failure of a child comes out as ResFailed, so the child's own code, ResNotFound here, is
    // lost.
    EXPECT_EQ(parent.CollectDependencies(ids, IdString("asset")), res::ResFailed);
    // The failing child had already added its id and the other was not reached. After a failure
    // the list holds what was gathered up to then.
    EXPECT_EQ(ids.size(), 1u);
}

// Handlers that change the tree while it is walked: what left is skipped, what was added waits for the
// next frame, and nothing is read after it was freed (the suite runs under ASan).
TEST_F(guiBaseWidget, UpdateAndDrawingSurviveHandlersThatChangeTheTree)
{
    const ProbePtr root = Probe("root");
    const ProbePtr first = Probe("first", 0, 0, 10, 3);
    const ProbePtr second = Probe("second", 0, 0, 10, 2);
    const ProbePtr third = Probe("third", 0, 0, 10, 1);
    for (const ProbePtr& child : {first, second, third})
        root->AddChild(child);
    // Layer 9 puts the new widget at the front of the list while the walk is under way, which
    // shifts the rest by one. None may be skipped or updated twice because of it.
    first->On("Update", AddSibling(Probe("added", 0, 0, 10, 9)));
    root->Update();
    EXPECT_EQ(m_Log, (Log{"first Update", "second Update", "third Update", "root Update"}));
    ASSERT_EQ(root->m_Children.size(), 4u);

    m_Log.clear();
    // Updates run from first to last but drawing runs backwards, so third has been drawn by the
    // time second empties the list.
    second->On("Render", ClearParent());
    Draw(*root);
    // Drawn last to first: third, second, then the parent's list is empty.
    EXPECT_EQ(Lines("third Render").size(), 1u);
    EXPECT_EQ(Lines("second Render").size(), 1u);
    EXPECT_TRUE(Lines("first Render").empty());
    EXPECT_TRUE(Lines("added Render").empty());
    EXPECT_TRUE(root->m_Children.empty());
    EXPECT_EQ(first->m_Parent, nullptr);
}

TEST_F(guiBaseWidget, UpdateSurvivesAChildThatEmptiesItsParent)
{
    const ProbePtr root = Probe("root");
    misc::CPtr<CWidget> parent = new CWidget(IdString("parent"));
    ProbePtr emptier = Probe("emptier", 0, 0, 10, 2);
    const ProbePtr later = Probe("later", 0, 0, 10, 1);
    root->AddChild(parent);
    parent->AddChild(emptier);
    parent->AddChild(later);
    emptier->On("Update", ClearParent());
    // Only this variable is dropped. The test keeps its pointer to later, so its missing log line
    // means that it was skipped, not that it was destroyed.
    emptier = nullptr; // the parent's list holds the last reference: the emptier frees itself
    root->Update();
    // The parent is a plain widget and writes no line. The walk returns to root, which finishes
    // its own update as usual.
    EXPECT_EQ(m_Log, (Log{"emptier Update", "root Update"}));
    EXPECT_TRUE(static_cast<CWidget&>(*root->m_Children[0]).m_Children.empty());
}

TEST_F(guiBaseWidget, AnEffectAddedByAnEffectStartsAtOnceAndUpdatesFromTheNextFrame)
{
    const ProbePtr probe = Probe("p");
    const misc::CPtr<CProbeEffect> early = new CProbeEffect(m_Log, "early");
    early->m_OnUpdate = [&](CBaseWidget& widget)
    {
        widget.AddEffect(new CProbeEffect(m_Log, "late"));
        // Without this the handler would add a further effect on each update, and the second frame
        // would show another Start.
        early->m_OnUpdate = nullptr;
    };
    probe->AddEffect(early);
    m_Log.clear();
    probe->Update();
    // The new effect is started within AddEffect but isn't updated in the round that added it, so
    // its Start comes before the widget's own update.
    EXPECT_EQ(m_Log, (Log{"early Update on p", "late Start on p", "p Update"}));
    m_Log.clear();
    probe->Update();
    EXPECT_EQ(m_Log, (Log{"early Update on p", "late Update on p", "p Update"}));
}

TEST_F(guiBaseWidget, AChildHeldElsewhereOutlivesItsParentWithoutALink)
{
    const ProbePtr child = Probe("child");
    {
        const ProbePtr parent = Probe("parent");
        parent->AddChild(child);
    }
    // The destroyed parent clears the link of a child that lives on. Otherwise the event and the
    // position below would follow a pointer to freed memory.
    EXPECT_EQ(child->m_Parent, nullptr);
    child->OnEvent("pressed", child.Get()); // bubbles to no one
    EXPECT_EQ(child->GetAbsolutePosition(true), core::CVector2());
}

TEST_F(guiBaseWidget, RemovalsClearOnlyTheLinksThatPointAtTheRemovingParent)
{
    const ProbePtr a = Probe("a");
    const ProbePtr b = Probe("b");
    const ProbePtr child = Probe("child");
    a->AddChild(child);
    a->RemoveChild(child);
    b->AddChild(child);
    // The removal from a is still pending when b takes the child, and this update carries it out.
    // It must drop the list entry without clearing a link that now leads to b.
    a->Update();
    EXPECT_EQ(child->m_Parent, b.Get());
    EXPECT_TRUE(a->m_Children.empty());

    const ProbePtr c = Probe("c");
    const ProbePtr shared = Probe("shared");
    c->AddChild(shared);
    // Added without being removed from c, so the child is in two lists while its link names the
    // later parent, b.
    b->AddChild(shared);
    c->RemoveAllChildren();
    EXPECT_EQ(shared->m_Parent, b.Get());
}

TEST_F(guiBaseWidget, ATakenChildLeavesAtOnceUndetachedAndCanJoinAnotherParent)
{
    const ProbePtr a = Probe("a");
    const ProbePtr b = Probe("b");
    const ProbePtr child = Probe("child");
    // Taking a widget that isn't a child changes nothing and returns false.
    EXPECT_FALSE(a->TakeChild(child));
    a->AddChild(child);
    // Unlike RemoveChild, this takes the child out of the list at once and doesn't mark it as
    // detached, so its flags stay 0 and its size still reads 10.
    EXPECT_TRUE(a->TakeChild(child));
    EXPECT_TRUE(a->m_Children.empty());
    EXPECT_EQ(child->m_Parent, nullptr);
    EXPECT_EQ(child->m_Flags, 0u);
    b->AddChild(child);
    // Nothing is pending in a after the take, so its update leaves the link to b alone.
    a->Update();
    EXPECT_EQ(child->m_Parent, b.Get());
    EXPECT_EQ(child->GetSize(), (core::CVector2{10.0f, 10.0f}));
}

} // namespace
} // namespace vx::test
