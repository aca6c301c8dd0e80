/*
 * Checks gui::CCheckboxWidget through its five parts: box, mark, their gray versions and the
 * label. The fixture first registers the images by name, then Load builds a check box from one of
 * the shared templates under the bench's root. The tests call the mouse handlers on the widget
 * directly and read back events, sounds, hidden flags and the mark's alpha. Fading needs the clock
 * moved and then Update, while the gray parts are checked after a Draw.
 */
#include "vx/gui/CheckboxWidget.h"

#include "support/LogCapture.h"
#include "support/gui/GuiXml.h"
#include "support/gui/WidgetBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CCheckboxWidget;

// Only "left" has gray images and sounds. "slow" is the one with a real fade, 300 ms, and
// "backwards" has a negative time to be refused.
const std::string s_Templates =
    R"(<GUITemplates><checkbox_template id="left" box_image="box" check_image="mark" gray_box_image="gray_box" )"
    R"(gray_check_image="gray_mark" indent="4" text_loc="left" sound_on_check="tick" sound_on_check_true="on" )"
    R"(sound_on_check_false="off"/>)"
    R"(<checkbox_template id="right" box_image="box" check_image="mark" indent="4" text_loc="right"/>)"
    R"(<checkbox_template id="slow" box_image="box" check_image="mark" check_time="300"/>)"
    R"(<checkbox_template id="backwards" box_image="box" check_image="mark" check_time="-5"/></GUITemplates>)";

class guiCheckbox : public testing::Test, protected CWidgetBench
{
protected:
    // The sizes feed the expected layout: a 12 pixel mark centred in a 20 pixel box sits (20 - 12)
    // / 2 = 4 pixels in. The checks are EXPECT because googletest's ASSERT macros return from the
    // function, which a constructor does not allow.
    guiCheckbox()
    {
        EXPECT_EQ(m_Images.Add("box", 20, 20), res::ResOk);
        EXPECT_EQ(m_Images.Add("mark", 12, 12), res::ResOk);
        EXPECT_EQ(m_Images.Add("gray_box", 20, 20), res::ResOk);
        EXPECT_EQ(m_Images.Add("gray_mark", 12, 12), res::ResOk);
    }

    // The box joins the root before it loads, so that a check_changed raised during loading can
    // reach the root's log.
    misc::CPtr<CCheckboxWidget> Load(const std::string& attributes)
    {
        const CGuiXml xml("<checkbox_widget id=\"box\" " + attributes + "/>", s_Templates);
        misc::CPtr<CCheckboxWidget> box = new CCheckboxWidget();
        m_Root->AddChild(box);
        box->LoadFromXml(xml.Element(), xml.Templates());
        return box;
    }
    // Looks at the hidden flag alone: a part that counts as shown may still have an alpha of 0.
    static bool Shown(const misc::CPtr<gui::CImageWidget>& part)
    {
        return (part->m_Flags & gui::CBaseWidget::FlagHidden) == 0;
    }
};

struct SLayoutCase
{
    const char* templateId;
    core::CVector2 label, box, mark;
};

TEST_F(guiCheckbox, TheTextLocationPlacesLabelBoxAndMark)
{
    // On the left the label takes 0 to 50, the indent of 4 puts the box at 54 and the mark at 54 +
    // 4 = 58. On the right the box comes first and the label starts at 20 + 4 = 24. Either way the
    // size is 50 + 4 + 20 = 74, while the content size of 70 leaves out the indent.
    const SLayoutCase cases[] = {
        {"left", {0, 0}, {54, 0}, {58, 4}},
        {"right", {24, 0}, {0, 0}, {4, 4}},
    };
    for (const SLayoutCase& c : cases)
    {
        SCOPED_TRACE(c.templateId);
        const misc::CPtr<CCheckboxWidget> box =
            Load(std::string("checkbox_template=\"") + c.templateId + "\"");
        // No font: the label gets a width of 50 as a text would.
        box->GetLabel()->m_Insets.m_Left = 50.0f;
        // The inset was written straight into the label, so the layout has to run again before the
        // positions are read.
        box->ArrangeParts();
        EXPECT_EQ(box->GetLabel()->GetPosition(), c.label);
        EXPECT_EQ(box->GetLabel()->GetSize(), core::CVector2(50, 20));
        EXPECT_EQ(box->GetBox()->GetPosition(), c.box);
        EXPECT_EQ(box->GetCheck()->GetPosition(), c.mark);
        EXPECT_EQ(box->GetSize(), core::CVector2(74, 20));
        EXPECT_EQ(box->GetContentSize(), core::CVector2(70, 20));
    }
}

TEST_F(guiCheckbox, APressTogglesAtOnceWithItsSounds)
{
    const misc::CPtr<CCheckboxWidget> box = Load(R"(checkbox_template="left" checked="true")");
    EXPECT_TRUE(box->IsChecked());
    // Loading with checked="true" raises the event once, which the total of 3 further down
    // includes.
    EXPECT_EQ(CountEvents("check_changed"), 1u);
    EXPECT_TRUE(Shown(box->GetCheck()));
    // A listener's press changes nothing.
    EXPECT_FALSE(box->OnMouseDown({60, 10}, 0, 0, true));
    EXPECT_TRUE(box->IsChecked());
    // Over the label part too, with any button.
    EXPECT_TRUE(box->OnMouseDown({10, 10}, 1, 0, false));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_FALSE(Shown(box->GetCheck()));
    EXPECT_TRUE(box->OnMouseDown({60, 10}, 0, 0, false));
    EXPECT_EQ(CountEvents("check_changed"), 3u);
    // Each press plays the general "tick" first, then the sound of the new value. Loading and the
    // listener's press add none.
    EXPECT_EQ(Sounds(), std::vector<std::string>({"tick", "off", "tick", "on"}));
}

TEST_F(guiCheckbox, HoveringRaisesOveredAndLostOverOnce)
{
    const misc::CPtr<CCheckboxWidget> box = Load(R"(checkbox_template="left")");
    // Drops whatever loading logged, as the whole log is compared below.
    m_Log.clear();
    box->OnMouseMove({5, 5}, 0, false);
    // A move seen as a listener counts, unlike a press: the exit at (100, 5) is reported that way.
    // The second move inside and the second one outside raise nothing new.
    box->OnMouseMove({6, 5}, 0, true);
    box->OnMouseMove({100, 5}, 0, true);
    box->OnMouseMove({101, 5}, 0, true);
    EXPECT_EQ(m_Log,
              std::vector<std::string>({"root Event overed from box", "root Event lost_over from box"}));
}

TEST_F(guiCheckbox, TheMarkFadesOverTheCheckTimeAndReversesFromWhereItIs)
{
    const misc::CPtr<CCheckboxWidget> box = Load(R"(checkbox_template="slow")");
    const auto alpha = [&] { return box->GetCheck()->m_Color.a; };
    const auto step = [&](int64_t ms)
    {
        m_Time.Advance(ms);
        box->Update();
    };
    // Past the game clock's start.
    step(50);
    EXPECT_EQ(alpha(), 0);
    // The fade takes 300 ms: 150 ms give 255 / 2, cut to 127, and further time holds the mark at
    // 255.
    box->OnMouseDown({5, 5}, 0, 0, false);
    step(150);
    EXPECT_EQ(alpha(), 127);
    step(150);
    EXPECT_EQ(alpha(), 255);
    step(200);
    EXPECT_EQ(alpha(), 255);
    // Unchecking runs the fade backward: after 100 ms two thirds are left, 170. The next press
    // turns it again from there, so 60 ms more make 260 / 300 of 255, which is 221.
    box->OnMouseDown({5, 5}, 0, 0, false);
    step(100);
    EXPECT_EQ(alpha(), 170);
    box->OnMouseDown({5, 5}, 0, 0, false);
    step(60);
    EXPECT_EQ(alpha(), 221);
}

// A loaded box with a check time shows its mark as the fade stands, before any update: an unchecked box
// shows none, a checked one starts its fade from nothing.
TEST_F(guiCheckbox, ALoadedFadingMarkIsDrawnAsTheFadeStandsBeforeTheFirstUpdate)
{
    for (const char* checked : {"false", "true"})
    {
        const misc::CPtr<CCheckboxWidget> box = Load(std::string(R"(checkbox_template="slow" checked=")") + checked + "\"");
        // The mark is not hidden by its flag here; its alpha of 0 is what keeps it from being
        // seen.
        EXPECT_TRUE(Shown(box->GetCheck())) << checked;
        EXPECT_EQ(box->GetCheck()->m_Color.a, 0) << checked;
    }
}

TEST_F(guiCheckbox, ANegativeCheckTimeCountsAsNoneWithALogLine)
{
    CLogCapture log;
    const misc::CPtr<CCheckboxWidget> box = Load(R"(checkbox_template="backwards")");
    EXPECT_EQ(box->GetCheckTime(), 0);
    EXPECT_EQ(log.CountContaining("check_time -5 is negative"), 1u);
    box->OnMouseDown({5, 5}, 0, 0, false);
    // Without a fade the mark shows straight after the press, before any update.
    EXPECT_TRUE(Shown(box->GetCheck()));
    m_Time.Advance(100);
    box->Update();
    EXPECT_EQ(box->GetCheck()->m_Color.a, 255);
}

TEST_F(guiCheckbox, ADisabledCheckBoxSwapsInItsGrayPartsAndBack)
{
    const misc::CPtr<CCheckboxWidget> box =
        Load(R"(checkbox_template="left" checked="true" disabled="true")");
    // The parts are compared after a Draw each time, since the flags and the checked value were
    // changed with no other call in between to swap them.
    box->Draw(m_Rendering.Renderer());
    // Checked: the gray mark, the normal box.
    EXPECT_TRUE(Shown(box->GetGrayCheck()));
    EXPECT_FALSE(Shown(box->GetCheck()));
    EXPECT_TRUE(Shown(box->GetBox()));
    EXPECT_FALSE(Shown(box->GetGrayBox()));

    box->ClearFlags(gui::CBaseWidget::FlagDisabled);
    box->Draw(m_Rendering.Renderer());
    EXPECT_TRUE(Shown(box->GetCheck()));
    EXPECT_FALSE(Shown(box->GetGrayCheck()));

    // Unchecked and disabled is the opposite case: now the gray box replaces the normal one.
    box->SetChecked(false, false);
    box->SetFlags(gui::CBaseWidget::FlagDisabled);
    box->Draw(m_Rendering.Renderer());
    EXPECT_TRUE(Shown(box->GetGrayBox()));
    EXPECT_FALSE(Shown(box->GetBox()));
}

TEST_F(guiCheckbox, ASecondLoadLeavesFiveParts)
{
    const misc::CPtr<CCheckboxWidget> box = Load(R"(checkbox_template="left")");
    const CGuiXml xml(R"(<checkbox_widget id="box" checkbox_template="right"/>)", s_Templates);
    // Loading again must replace the parts, not add five more. "right" names no gray images, yet
    // the clone below must still have both gray parts.
    box->LoadFromXml(xml.Element(), xml.Templates());
    EXPECT_EQ(box->m_Children.size(), 5u);
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*box);
    auto* clone = dynamic_cast<CCheckboxWidget*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->GetBox() && clone->GetCheck() && clone->GetGrayBox() && clone->GetGrayCheck() &&
                clone->GetLabel());
}

} // namespace
} // namespace vx::test
