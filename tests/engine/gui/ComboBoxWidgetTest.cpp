/*
 * Tests a combo box made of a field, a drop button and a list, from loading through opening,
 * picking and closing. The fixture registers pictures and fonts, loads the box from templates
 * under a probe that logs events, and sends presses in the box's own coordinates. What a press did
 * is read from the open state and the sizes, from the event log and from the recorded sounds.
 * Further cases cover selections out of range, a template that contains itself and a box that was
 * never loaded.
 */
#include "vx/gui/ComboBoxWidget.h"

#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestFonts.h"
#include "support/TestRendering.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ListWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CComboBoxWidget;
using gui::CListWidget;

// The combo template names the looks of its list, label and button by id, so all four have to be
// in the same text. Colours are written with alpha first: "#255 10 20 30" is red 10, green 20,
// blue 30, fully opaque.
const std::string s_Templates = R"(<GUITemplates>
    <combobox_template id="seasons" sound_on_open="open" sound_on_select="chosen" back_image="combo_back"
                       list_template="season_list" label_template="season_label" button_template="drop">
        <named_object name="label_insets"><label_insets left="4" right="2"/></named_object>
    </combobox_template>
    <list_template id="season_list" font="test_font" background="list_back" sound_on_select="pick"
                   color_text_normal="#255 10 20 30" color_text_selected="#255 200 0 0"
                   color_text_over="#255 0 200 0"/>
    <label_template id="season_label" font="test_font"/>
    <button_template id="drop" image="drop_button"/>
</GUITemplates>)";

// Lines count from 0: Spring is 0 and Winter is 3.
const std::string s_Seasons = R"(<named_object name="strings"><strings><string text="Spring"/>)"
                              R"(<string text="Summer"/><string text="Autumn"/><string text="Winter"/>)"
                              R"(</strings></named_object>)";

// A combo box of the four seasons at (0, 0), 20 px high closed (a field and a 20-px button), whose list
// of four 14-px lines opens below it; a probe beside it; both under a probe that logs events.
class guiComboBoxWidget : public testing::Test
{
protected:
    guiComboBoxWidget()
    {
        // The picture is 80 px wide, but the button takes up only 20 px beside the field.
        EXPECT_EQ(m_Images.Add("drop_button", 80, 20), res::ResOk);
        EXPECT_EQ(m_Images.Add("combo_back", 60, 20), res::ResOk);
        EXPECT_EQ(m_Images.Add("list_back", 60, 10), res::ResOk);
        m_Parent->AddChild(m_Beside);
    }

    misc::CPtr<CComboBoxWidget> Load(const std::string& attributes, const std::string& strings = s_Seasons)
    {
        // The attributes go into the open start tag and the strings inside the element. Passing an
        // empty second argument gives a list without lines.
        const CGuiXml xml(R"(<combobox_widget id="combo" combobox_template="seasons" list_height="4" )" +
                              attributes + ">" + strings + "</combobox_widget>",
                          s_Templates);
        misc::CPtr<CComboBoxWidget> combo = new CComboBoxWidget();
        // The box joins the parent before it loads, so whatever loading raises or plays would be
        // logged.
        m_Parent->AddChild(combo);
        combo->LoadFromXml(xml.Element(), xml.Templates());
        // Drops the events and sounds of the load, such as those of choosing the first line, so
        // that the tests count only what they cause.
        m_Log.clear();
        m_Audio.ClearCalls();
        return combo;
    }

    // A press and release at the point, hit-tested, then for the listeners.
    void Click(gui::CWidget& widget, const gui::CBaseWidget::Point& point)
    {
        // Both deliveries of the press are finished before the release begins.
        for (const bool listener : {false, true})
            widget.OnMouseDown(point, 0, 0, listener);
        for (const bool listener : {false, true})
            widget.OnMouseUp(point, 0, 0, listener);
    }

    // Compares whole lines, so the sender and the event name have to match exactly.
    size_t Count(const std::string& line) const { return std::count(m_Log.begin(), m_Log.end(), line); }
    size_t Sounds(const std::string& name) const
    {
        // The four arguments are part of the prefix, so a play of the same sound with other values
        // is not counted.
        return m_Audio.CallsStartingWith("PlaySound " + name + " -2 -2 -2 -2").size();
    }

    // The order matters: the image assets and the fonts are built from the rendering, and both
    // probes keep a pointer to the log.
    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    CImageAssets m_Images{m_Rendering.Factory()};
    CTestFonts m_Fonts{m_Rendering};
    CRecordingAudioManager m_Audio;
    CProbeWidget::Log m_Log;
    misc::CPtr<CProbeWidget> m_Parent = CProbeWidget::Make(&m_Log, "parent", 0, 0, 400);
    misc::CPtr<CProbeWidget> m_Beside = CProbeWidget::Make(&m_Log, "beside", 200, 0, 50);
};

TEST_F(guiComboBoxWidget, LoadingLaysOutTheFieldAndChoosesTheFirstLine)
{
    const misc::CPtr<CComboBoxWidget> combo = Load("");
    // As wide as the widest line with the button beside it, as high as the button.
    const float field = combo->m_List->GetContentSize().X;
    // The field is never narrower than its 60 px picture. At just 60 the whole box is 80 wide, and
    // the label is 66 because "Spring" needs 60 px plus insets of 4 and 2.
    ASSERT_GE(field, 60.0f);
    EXPECT_EQ(combo->m_Size, (core::CVector2{field + 20, 20}));
    // The label then grows to the chosen text within its insets.
    EXPECT_EQ(combo->m_Label->m_Size, (core::CVector2{std::max(field, 4 + 60 + 2.0f), 20}));
    EXPECT_EQ(combo->m_Back->m_Size, (core::CVector2{field, 20}));
    EXPECT_EQ(combo->m_Button->m_Position, (core::CVector2{field, 0}));
    // The attribute list_height counts lines, not pixels: 4 lines of 14 px make 56.
    EXPECT_EQ(combo->m_List->m_Size, (core::CVector2{field, 4 * 14}));
    EXPECT_EQ(combo->m_Label->m_Insets, (gui::CInsets{4, 2, 0, 0}));
    EXPECT_EQ(combo->m_Label->GetText(), u"Spring");
    // The label shows the chosen line in the list's normal colour, not in the one for selected
    // lines.
    EXPECT_EQ(combo->m_Label->m_Color, core::CColor(10, 20, 30, 255));
    EXPECT_FALSE(combo->IsListOpen());
    ASSERT_EQ(combo->m_Children.size(), 4u);
    EXPECT_EQ(combo->m_Children[0].Get(), combo->m_List.Get());
}

TEST_F(guiComboBoxWidget, APressOnTheFieldOpensTheListOnceWithItsSound)
{
    const misc::CPtr<CComboBoxWidget> combo = Load("");
    // The point (10, 10) is inside the 20 px field, left of the button.
    EXPECT_TRUE(combo->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_TRUE(combo->IsListOpen());
    // The open list counts towards the box's height, 20 + 56 = 76, which lets presses on its lines
    // reach the box.
    EXPECT_EQ(combo->m_Size.Y, 20.0f + 4 * 14);
    EXPECT_EQ(combo->m_List->m_Position, (core::CVector2{0, 20}));
    EXPECT_EQ(Sounds("open"), 1u);
    EXPECT_EQ(Count("parent Event list_showed from combo"), 1u);

    // The listener delivery of the same press changes nothing.
    combo->OnMouseDown({10, 10}, 0, 0, true);
    EXPECT_TRUE(combo->IsListOpen());
    EXPECT_EQ(Sounds("open"), 1u);
    EXPECT_EQ(Count("parent Event list_showed from combo"), 1u);

    // A second press on the field closes it.
    combo->OnMouseDown({10, 10}, 0, 0, false);
    // Closing takes the list's 56 px off again, so the area below is free for other widgets.
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(combo->m_Size.Y, 20.0f);
}

TEST_F(guiComboBoxWidget, TheButtonTogglesTheListOnReleaseWithoutTheOpenSound)
{
    const misc::CPtr<CComboBoxWidget> combo = Load("");
    // The button starts where the field ends, and 10 px further is its middle.
    const gui::CBaseWidget::Point onButton = {static_cast<int32_t>(combo->m_Button->m_Position.X) + 10, 10};
    Click(*combo, onButton);
    EXPECT_TRUE(combo->IsListOpen());
    EXPECT_EQ(Sounds("open"), 0u);
    // The button's own event is passed on to the parent as well as toggling the list. Its sender
    // is the id the box gives its button, not the template's id "drop".
    EXPECT_EQ(Count("parent Event pressed from __vx_combobox_widget_button"), 1u);
    Click(*combo, onButton);
    EXPECT_FALSE(combo->IsListOpen());
}

TEST_F(guiComboBoxWidget, PickingALineClosesTheListShowsItAndRaisesFromBoth)
{
    const misc::CPtr<CComboBoxWidget> combo = Load("");
    // The second round picks the line that is already selected; it must still close the list,
    // raise both events and play both sounds.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        m_Log.clear();
        m_Audio.ClearCalls();
        combo->OnMouseDown({10, 10}, 0, 0, false);
        ASSERT_TRUE(combo->IsListOpen());
        // Opening raised list_showed, which would upset the exact comparison of the log below.
        m_Log.clear();
        // Line 2 of the list, which starts below the 20-px field.
        EXPECT_TRUE(combo->OnMouseDown({10, 20 + 2 * 14 + 7}, 0, 0, false));
        EXPECT_FALSE(combo->IsListOpen());
        EXPECT_EQ(combo->m_Label->GetText(), u"Autumn");
        // The list's event comes first and the box's own follows. The list id is spelt just as the
        // widget sets it, and the comparison depends on that.
        const std::vector<std::string> events = {"parent Event line_selected from __vx_combobo_widgetx_list",
                                                 "parent Event line_selected from combo"};
        EXPECT_EQ(m_Log, events);
        EXPECT_EQ(Sounds("pick"), 1u);
        EXPECT_EQ(Sounds("chosen"), 1u);
    }
}

TEST_F(guiComboBoxWidget, APressElsewhereClosesTheListAndStillReachesItsWidget)
{
    const misc::CPtr<CComboBoxWidget> combo = Load("");
    combo->OnMouseDown({10, 10}, 0, 0, false);
    ASSERT_TRUE(combo->IsListOpen());
    // Makes the neighbour take the press, so the test can tell that closing the list did not
    // swallow it.
    m_Beside->m_Takes = gui::CBaseWidget::EventMouseDown;
    m_Log.clear();
    // The parent's (210, 10) is (10, 10) in the neighbour at x = 200, and it is outside the box,
    // so the list closes without being hit itself.
    EXPECT_TRUE(m_Parent->OnMouseDown({210, 10}, 0, 0, false));
    m_Parent->OnMouseDown({210, 10}, 0, 0, true);
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(Count("beside Down (10,10) 0 0 hit"), 1u);
    // Closing without a pick leaves the earlier choice in place.
    EXPECT_EQ(combo->m_Label->GetText(), u"Spring");
}

TEST_F(guiComboBoxWidget, TheSelectedAttributeChoosesALineOrNone)
{
    struct SCase
    {
        std::string attributes, strings;
        std::u16string text;
        int32_t line;
    };
    // The last valid index is 3, so 4 is the first one too high. Any index outside the lines means
    // no selection and an empty label, and so does an empty list, where there is no first line to
    // choose by default.
    const SCase cases[] = {
        {R"(selected="3")", s_Seasons, u"Winter", 3},
        {R"(selected="4")", s_Seasons, u"", CListWidget::NoLine},
        {R"(selected="-1")", s_Seasons, u"", CListWidget::NoLine},
        {R"(selected="-5")", s_Seasons, u"", CListWidget::NoLine},
        {"", "", u"", CListWidget::NoLine},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        const misc::CPtr<CComboBoxWidget> combo = Load(c.attributes, c.strings);
        EXPECT_EQ(combo->m_Label->GetText(), c.text);
        EXPECT_EQ(combo->m_List->m_SelectedLine, c.line);
        // Opening and drawing must also work while no line is selected.
        combo->ShowList(true);
        combo->Draw(m_Rendering.Renderer());
    }
    const misc::CPtr<CComboBoxWidget> combo = Load("");
    // A choice made in code follows the same rule as the attribute, and it clears the first line
    // that loading had chosen.
    combo->SelectLine(-7);
    EXPECT_EQ(combo->m_List->m_SelectedLine, CListWidget::NoLine);
}

TEST_F(guiComboBoxWidget, ALookHoldingAComboBoxOfItselfIsRefusedInsideItsOwnLoad)
{
    // The boxes nested in the XML are created by their element name, which needs the engine's
    // widgets to be registered.
    gui::RegisterEngineWidgets();
    // Loading "outer" applies "loop", which creates "inner", which would apply "loop" again and so
    // on without end.
    const std::string templates = R"(<GUITemplates>
        <combobox_template id="loop" back_image="combo_back" button_template="drop">
            <combobox_widget id="inner" combobox_template="loop"/>
        </combobox_template>
        <button_template id="drop" image="drop_button"/>
    </GUITemplates>)";
    // Has to exist before the load, as the message is written while loading.
    CLogCapture log;
    const CGuiXml xml(R"(<combobox_widget id="outer" combobox_template="loop"/>)", templates);
    const misc::CPtr<CComboBoxWidget> combo = new CComboBoxWidget();
    combo->LoadFromXml(xml.Element(), xml.Templates());
    EXPECT_GE(log.CountContaining("Combo box 'inner': template 'loop' holds a combo box of itself"), 1u);
    // Only the inner box is refused; the outer one still gets the rest of its look.
    EXPECT_NE(combo->m_Button, nullptr);

    // The same template nested in the element, not in the look, is no loop.
    const CGuiXml nested(R"(<combobox_widget id="outer" combobox_template="seasons">)"
                         R"(<combobox_widget id="inner" combobox_template="seasons"/></combobox_widget>)",
                         s_Templates);
    const misc::CPtr<CComboBoxWidget> outer = new CComboBoxWidget();
    // Here the inner box comes from the element's own content, so applying "seasons" to it does
    // not lead back to itself.
    outer->LoadFromXml(nested.Element(), nested.Templates());
    const auto* inner = dynamic_cast<CComboBoxWidget*>(outer->FindChild(IdString("inner"), true).Get());
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner->m_Button, nullptr);
    // The same log has been open since the first load, so the count is limited to this template's
    // name.
    EXPECT_EQ(log.CountContaining("template 'seasons' holds a combo box of itself"), 0u);
}

TEST_F(guiComboBoxWidget, AComboBoxNeverLoadedSizesItselfAndPassesEventsOn)
{
    // Made with an id alone, the box has no list, label or button, and each call below has to cope
    // with that.
    const misc::CPtr<CComboBoxWidget> combo = new CComboBoxWidget(IdString("bare"));
    m_Parent->AddChild(combo);
    combo->SetSize(100, 50);
    // The width is taken as given, but the height is worked out from the parts, and without parts
    // it is 0.
    EXPECT_EQ(combo->m_Size, (core::CVector2{100, 0}));
    EXPECT_EQ(combo->GetContentSize().Y, 0.0f);
    combo->OnEvent("pressed", m_Beside.Get());
    // The sender may be null, even for an event the box would otherwise look at closely.
    combo->OnEvent("line_selected", nullptr);
    EXPECT_FALSE(combo->OnMouseDown({5, 5}, 0, 0, false));
    combo->ShowList(true);
    // An event that did not come from the box's own parts goes to the parent with its first sender
    // kept.
    EXPECT_EQ(Count("parent Event pressed from beside"), 1u);

    // Cloning has no parts to look up either, and the copy must take the same calls.
    const misc::CPtr<gui::CWidget> clone = gui::CloneWidget(*combo);
    ASSERT_NE(clone, nullptr);
    clone->SetSize(10, 10);
    clone->OnEvent("pressed", nullptr);
}

} // namespace
} // namespace vx::test
