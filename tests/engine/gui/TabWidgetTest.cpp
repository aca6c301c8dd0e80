/*
 * Loads tab widgets from XML and checks their layout, selection and events against worked numbers.
 * The fixture registers the button and background images first, because the expected sizes derive
 * from them. Load then builds a widget under the logging probe and empties the log, so that a test
 * sees just the events it causes itself. Click drives the widget as the mouse would, and the tests
 * read the widget's members directly to see what changed.
 */
#include "vx/gui/TabWidget.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TestFonts.h"
#include "support/TestRendering.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ImageWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CTabWidget;

// As a mask this yields 0 when a panel is neither hidden nor disabled, and the mask itself when it
// is both. A panel with just one of the flags set fails either comparison.
constexpr uint32_t kHiddenAndDisabled = gui::CBaseWidget::FlagHidden | gui::CBaseWidget::FlagDisabled;

// The farm tabs run in a row and have insets and a bottom offset, while the column tabs set
// alignment_left and have neither. Both overlap their buttons by tab_space, so a larger value
// moves the buttons closer together.
const std::string s_Templates = R"(<GUITemplates>
    <tab_template id="farm" button_template="tab_button" back_image="tab_back" tab_offset_left="10"
                  tab_space="6" tab_offset_bottom="2">
        <tab_insets left="5" top="4" right="5" bottom="4"/>
    </tab_template>
    <tab_template id="column" button_template="tab_button" back_image="tab_back" tab_offset_left="10"
                  tab_space="6" alignment_left="true"/>
    <button_template id="tab_button" image="tab_image" label_template="tab_label"/>
    <label_template id="tab_label" font="test_font"/>
</GUITemplates>)";

// The hbox between the tabs is there to be passed over: the tests expect three tabs, with Market
// at index 2.
const std::string s_ThreeTabs =
    R"(<tabs><tab caption="Crops"/><tab caption="Animals"/><hbox/><tab caption="Market"/></tabs>)";

// Tab widgets of 80 x 24 tab buttons over a 300 x 100 background, under a probe that logs events.
class guiTabWidget : public testing::Test
{
protected:
    // Runs after the members below are built, so the image factory exists. The 320 px strip gives
    // buttons 80 px wide, a quarter of its width.
    guiTabWidget()
    {
        EXPECT_EQ(m_Images.Add("tab_image", 320, 24), res::ResOk);
        EXPECT_EQ(m_Images.Add("tab_back", 300, 100), res::ResOk);
    }

    // The widget joins the parent before it loads, so events raised while loading reach the probe
    // too, and clearing the log afterwards drops them. The XML lives only until this returns,
    // whereas the widget is held by the returned pointer.
    misc::CPtr<CTabWidget> Load(const std::string& attributes, const std::string& children = s_ThreeTabs)
    {
        const CGuiXml xml("<tab_widget " + attributes + ">" + children + "</tab_widget>", s_Templates);
        misc::CPtr<CTabWidget> tabs = new CTabWidget();
        m_Parent->AddChild(tabs);
        tabs->LoadFromXml(xml.Element(), xml.Templates());
        m_Log.clear();
        return tabs;
    }

    // Press and release fall on the same point, which makes a complete click. The point must lie
    // in one button alone if the result is not to depend on the overlap.
    static void Click(gui::CWidget& widget, const gui::CBaseWidget::Point& point)
    {
        widget.OnMouseDown(point, 0, 0, false);
        widget.OnMouseUp(point, 0, 0, false);
    }

    // Declaration order matters from here on: images and fonts are built from the rendering, and
    // the probe is given the address of the log, so each must come after what it uses. Destruction
    // runs the other way round.
    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    CImageAssets m_Images{m_Rendering.Factory()};
    CTestFonts m_Fonts{m_Rendering};
    CProbeWidget::Log m_Log;
    misc::CPtr<CProbeWidget> m_Parent = CProbeWidget::Make(&m_Log, "parent", 0, 0, 1000);
};

TEST_F(guiTabWidget, OverlappingTabsStandOverPanelsOfOneSize)
{
    const misc::CPtr<CTabWidget> tabs = Load(R"(id="farm" tab_template="farm")");
    ASSERT_EQ(tabs->m_Tabs.size(), 3u);
    // Each button starts 80 - 6 = 74 px after the one before, from the left offset of 10: 10, 84,
    // 158.
    const float xs[] = {10, 84, 158};
    // The selected tab lies over everything. The others fall by one from left to right, so each
    // covers the edge of its right neighbour, and all stay above the panels at 2 and the
    // background at 1.
    const uint32_t layers[] = {UINT32_MAX, 4, 3};
    for (size_t i = 0; i < 3; ++i)
    {
        const CTabWidget::STab& tab = tabs->m_Tabs[i];
        EXPECT_EQ(tab.m_Button->m_Position, (core::CVector2{xs[i], 0})) << i;
        EXPECT_EQ(tab.m_Button->m_Size, (core::CVector2{80, 24})) << i;
        EXPECT_EQ(tab.m_Button->m_Layer, layers[i]) << i;
        EXPECT_EQ(tab.m_Panel->m_Position, (core::CVector2{0, 24})) << i;
        // The background starts at 24 - 2 = 22 and ends at 122. The panel starts below the buttons
        // at 24, which leaves it 122 - 24 = 98 px of height.
        EXPECT_EQ(tab.m_Panel->m_Size, (core::CVector2{300, 98})) << i;
        EXPECT_EQ(tab.m_Panel->m_Insets, (gui::CInsets{5, 5, 4, 4})) << i;
        EXPECT_EQ(tab.m_Panel->m_Layer, 2u) << i;
        // The first tab is selected when the XML names none, so its panel alone is shown and
        // enabled.
        EXPECT_EQ(tab.m_Panel->m_Flags & kHiddenAndDisabled, i == 0 ? 0u : kHiddenAndDisabled) << i;
    }
    EXPECT_EQ(tabs->m_Tabs[1].m_Button->GetLabel()->GetText(), u"Animals");
    EXPECT_EQ(tabs->m_Size, (core::CVector2{300, 122}));
    EXPECT_EQ(tabs->m_Back->m_Position, (core::CVector2{0, 22}));
    EXPECT_EQ(tabs->m_Back->m_Size, (core::CVector2{300, 100}));
    EXPECT_EQ(tabs->m_Back->m_Layer, 1u);
    EXPECT_EQ(tabs->m_Selected, 0);
    // The selected tab's button is disabled, which is also how the press test tells the selected
    // tab from the rest.
    EXPECT_EQ(tabs->m_Tabs[0].m_Button->GetState(), gui::CButtonWidget::StateDisabled);
}

TEST_F(guiTabWidget, PressingATabShowsItsPanelAfterThePress)
{
    const misc::CPtr<CTabWidget> tabs = Load(R"(id="fields" tab_template="farm")");
    // The second button spans 84 to 164 and the first ends at 90, so x = 120 hits the second
    // alone.
    Click(*tabs, {120, 10});
    EXPECT_EQ(tabs->m_Selected, 1);
    // Loaded from the template element, the buttons take its id.
    const std::vector<std::string> events = {"parent Event pressed from farm",
                                             "parent Event panel_selected from fields"};
    EXPECT_EQ(m_Log, events);
    EXPECT_EQ(tabs->m_Tabs[1].m_Panel->m_Flags & kHiddenAndDisabled, 0u);
    EXPECT_EQ(tabs->m_Tabs[0].m_Panel->m_Flags & kHiddenAndDisabled, kHiddenAndDisabled);
    EXPECT_EQ(tabs->m_Tabs[1].m_Button->GetState(), gui::CButtonWidget::StateDisabled);
    EXPECT_EQ(tabs->m_Tabs[1].m_Button->m_Layer, UINT32_MAX);
    EXPECT_EQ(tabs->m_Tabs[0].m_Button->GetState(), gui::CButtonWidget::StateNormal);
    // Once deselected, the first tab takes the layer its index gives it: 5, followed by 4 and 3
    // for the tabs to its right.
    EXPECT_EQ(tabs->m_Tabs[0].m_Button->m_Layer, 5u);

    // The selected tab again changes nothing.
    m_Log.clear();
    Click(*tabs, {120, 10});
    tabs->SelectTab(1);
    EXPECT_EQ(tabs->m_Selected, 1);
    // Only the selection event is counted, so this holds whether or not the repeated click raises
    // other events.
    EXPECT_EQ(std::count(m_Log.begin(), m_Log.end(), "parent Event panel_selected from fields"), 0);
}

TEST_F(guiTabWidget, AColumnOfTabsHasEqualWidthsAndPanelsToItsRight)
{
    const misc::CPtr<CTabWidget> tabs = Load(R"(tab_template="column")");
    // Down the column the step is the button height less the space, 24 - 6 = 18, from an offset of
    // 10.
    const float ys[] = {10, 28, 46};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(tabs->m_Tabs[i].m_Button->m_Position, (core::CVector2{0, ys[i]})) << i;
        EXPECT_EQ(tabs->m_Tabs[i].m_Button->m_Size.X, 80.0f) << i;
        // Panels start where the 80 px buttons end, and at the top of the widget rather than below
        // the tabs.
        EXPECT_EQ(tabs->m_Tabs[i].m_Panel->m_Position, (core::CVector2{80, 0})) << i;
    }
}

TEST_F(guiTabWidget, SelectionAndSizeEdges)
{
    // Index 5 is past the last of three tabs. It is not clamped to a valid one: nothing is
    // selected and every panel stays hidden and disabled.
    const misc::CPtr<CTabWidget> none = Load(R"(tab_template="farm" selected="5")");
    EXPECT_EQ(none->m_Selected, CTabWidget::NoTab);
    for (const CTabWidget::STab& tab : none->m_Tabs)
        EXPECT_EQ(tab.m_Panel->m_Flags & kHiddenAndDisabled, kHiddenAndDisabled);

    // Without tabs not even the widget's own attributes are read.
    const misc::CPtr<CTabWidget> empty = Load(R"(id="empty" x="5" tab_template="farm")", "");
    EXPECT_TRUE(empty->GetId().Text().empty());
    EXPECT_EQ(empty->m_Position, (core::CVector2{0, 0}));
    EXPECT_EQ(empty->m_Back, nullptr);

    // A panel larger than the background widens every panel and the widget: 500 and the insets.
    const misc::CPtr<CTabWidget> wide = Load(R"(tab_template="farm")",
                                             R"(<tabs><tab caption="Crops"><box_widget width="500" height="40"/></tab>)"
                                             R"(<tab caption="Animals"/></tabs>)");
    // 500 + 5 + 5 = 510, although this second tab is empty: the widest panel sets the size for
    // both.
    EXPECT_EQ(wide->m_Tabs[1].m_Panel->m_Size.X, 510.0f);
    EXPECT_EQ(wide->m_Size.X, 510.0f);

    CLogCapture log;
    // Cloning a tab widget is refused with a null result and one log line.
    EXPECT_EQ(gui::CloneWidget(*wide), nullptr);
    EXPECT_EQ(log.CountContaining("not cloned"), 1u);
}

} // namespace
} // namespace vx::test
