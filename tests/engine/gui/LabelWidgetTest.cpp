/*
 * Checks how a label turns justification, scale, fitting mode and text into its flags, transform
 * and size. Labels come from two places: the constructor, given the test font and a size, or an
 * XML element with optional templates. The tests then set the fitting fields directly and call
 * FitText, which weighs the measured text against the label's size and leaves its answer in the
 * font scale. Expected sizes are taken from a label measured at scale 1, so no test depends on the
 * exact metrics of the font.
 */
#include "vx/gui/LabelWidget.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TestFont.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ScopedStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vx::test
{
namespace
{

using gui::CLabelWidget;

// The labels hold a pointer to m_Font, not a copy, so a label from Make must not outlive the
// fixture.
class guiLabelWidget : public testing::Test
{
protected:
    // A label of the test font with the text, at the size.
    misc::CPtr<CLabelWidget> Make(const std::u16string& text, float width, float height)
    {
        misc::CPtr<CLabelWidget> label = new CLabelWidget(&m_Font, text, IdString("label"));
        label->SetSize(width, height);
        return label;
    }

    // Builds the label without the fixture's font, so it suits checks of flags, scales and text
    // rather than of measured sizes.
    static misc::CPtr<CLabelWidget> Load(const std::string& element)
    {
        const CGuiXml xml(element);
        misc::CPtr<CLabelWidget> label = new CLabelWidget();
        label->LoadFromXml(xml.Element(), xml.Templates());
        return label;
    }

    graphics::CFont m_Font = MakeTestFont();
};

TEST_F(guiLabelWidget, JustificationWordsGiveTheTextFlags)
{
    // Each word sets a bit per axis: left 0x20 and right 0x80, top 0x100 and bottom 0x400.
    // "center" alone sets the middle bit of both axes, 0x40 and 0x200, but yields an axis that
    // another word has claimed, so "top center" is 0x100 + 0x40. With "left right" the left bit
    // wins, and unknown or missing words give 0.
    const std::pair<const char*, uint32_t> cases[] = {
        {"center", 0x240}, {"left", 0x20},         {"right bottom", 0x480}, {"left right", 0x20},
        {"top center", 0x140}, {"bottom", 0x400}, {"", 0},                  {"middle", 0},
    };
    for (const auto& [words, flags] : cases)
        EXPECT_EQ(Load(std::string(R"(<label_widget justification=")") + words + "\"/>")->m_TextFlags, flags)
            << words;

    CLabelWidget label;
    // The numeric form uses -1 for left or top and 1 for right or bottom, so (1, -1) is 0x80 +
    // 0x100 = 0x180.
    label.SetJustification(1, -1);
    EXPECT_EQ(label.m_TextFlags, 0x180u);
    // Values outside that range clear the earlier 0x180 instead of leaving it in place.
    label.SetJustification(2, 5);
    EXPECT_EQ(label.m_TextFlags, 0u);
}

TEST_F(guiLabelWidget, TheFontScaleIsClampedAndCarriedByTheTransform)
{
    CLabelWidget label;
    label.m_Transform.m[6] = 8.0f; // a translation is scaled with the rest of the first two columns
    label.SetFontScale(0.5f);
    EXPECT_FLOAT_EQ(label.m_Transform.m[0], 0.5f);
    EXPECT_FLOAT_EQ(label.m_Transform.m[4], 0.5f);
    EXPECT_FLOAT_EQ(label.m_Transform.m[6], 4.0f);
    EXPECT_FLOAT_EQ(label.m_Transform.m[8], 1.0f);
    // A new scale replaces the old one instead of multiplying it: from 0.5 to 2, the translation
    // goes from 4 to 16, which is the original 8 times 2. If scales piled up, m[0] would be 1
    // here.
    label.SetFontScale(2.0f);
    EXPECT_FLOAT_EQ(label.m_Transform.m[0], 2.0f);
    EXPECT_FLOAT_EQ(label.m_Transform.m[6], 16.0f);

    // The kept range is 0.1 to 100, so a scale of zero or below ends at the lower bound and can't
    // collapse or mirror the text.
    const std::pair<float, float> clamps[] = {{0.0f, 0.1f}, {1000.0f, 100.0f}, {-3.0f, 0.1f}};
    for (const auto& [asked, kept] : clamps)
    {
        label.SetFontScale(asked);
        EXPECT_FLOAT_EQ(label.GetFontScale(), kept) << asked;
    }
}

TEST_F(guiLabelWidget, LoadedFontScalesAboveTheThresholdApply)
{
    // A loaded 0.001 is ignored and the scale stays 1, whereas SetFontScale would have clamped it
    // to 0.1. An empty attribute also leaves 1.
    const std::pair<const char*, float> cases[] = {{"0.5", 0.5f}, {"0.001", 1.0f}, {"", 1.0f}, {"3", 3.0f}};
    for (const auto& [text, scale] : cases)
    {
        const misc::CPtr<CLabelWidget> label =
            Load(std::string(R"(<label_widget label_font_scale=")") + text + "\"/>");
        EXPECT_FLOAT_EQ(label->GetFontScale(), scale) << text;
        EXPECT_FLOAT_EQ(label->m_Transform.m[0], scale) << text;
        EXPECT_FLOAT_EQ(label->m_Transform.m[1], 0.0f) << text;
    }
}

TEST_F(guiLabelWidget, ALabelWithoutRoomDropsItsFittingModeAndGrows)
{
    // With a size of 0 by 0 there is nothing to fit into, so FitText resets the mode to none and
    // takes the text's natural size instead.
    const misc::CPtr<CLabelWidget> label = Make(u"Wheat", 0, 0);
    label->m_AutoScale = CLabelWidget::AutoScaleFull;
    label->FitText();
    EXPECT_EQ(label->m_AutoScale, CLabelWidget::AutoScaleNone);
    const core::CVector2 text = label->MeasureText(1.0f);
    // Guards the comparisons below, which would also hold for a text that measured as nothing.
    ASSERT_GT(text.X, 0.0f);
    EXPECT_EQ(label->m_Size.X, text.X);
    EXPECT_EQ(label->m_Size.Y, text.Y);

    // Growing never shrinks unless asked to.
    label->SetSize(200, 100);
    // With false the label keeps its 200, although the text needs less; with true it goes back to
    // the text's width.
    label->ResizeToContent(false);
    EXPECT_EQ(label->m_Size.X, 200.0f);
    label->ResizeToContent(true);
    EXPECT_EQ(label->m_Size.X, text.X);
}

TEST_F(guiLabelWidget, AnUnwrappedTextTakesTheScaleThatFitsBothWays)
{
    // Measured at scale 1, this gives the unit in which the sizes of the labels below are
    // expressed.
    const misc::CPtr<CLabelWidget> probe = Make(u"Wheat", 0, 0);
    const core::CVector2 natural = probe->MeasureText(1.0f);
    ASSERT_GT(natural.Y, 0.0f);
    // Room for twice the width and four times the height: the width decides.
    const std::pair<CLabelWidget::AutoScale, float> cases[] = {
        {CLabelWidget::AutoScaleFull, 2.0f},
        {CLabelWidget::AutoScaleMinor, 1.0f},
        {CLabelWidget::AutoScaleMajor, 2.0f},
    };
    // The width allows a scale of 2 and the height one of 4, so the smaller, 2, is the largest
    // that fits both ways. The full and major modes grow to it, while the minor mode leaves a text
    // that already fits at 1.
    for (const auto& [mode, scale] : cases)
    {
        const misc::CPtr<CLabelWidget> label = Make(u"Wheat", natural.X * 2, natural.Y * 4);
        label->m_AutoScale = mode;
        label->FitText();
        EXPECT_FLOAT_EQ(label->GetFontScale(), scale) << mode;
        EXPECT_LE(label->GetContentSize().X, label->m_Size.X) << mode;
    }
}

TEST_F(guiLabelWidget, AWrappedTextTooTallShrinksAndTheAdvancedModeRefinesUpward)
{
    const std::u16string text = u"the wheat is ripe in the long field";
    // The height of 1000 plays no part in the fit; what matters is the width of 100, at which the
    // text wraps.
    const misc::CPtr<CLabelWidget> probe = Make(text, 100, 1000);
    probe->m_MultiString = true;
    const core::CVector2 natural = probe->MeasureText(1.0f);
    ASSERT_EQ(natural.X, 100.0f); // a wrapped text fills its width
    ASSERT_GT(natural.Y, 40.0f);

    // Half the natural height makes the plain fit come out at exactly 0.5, the ratio of the two
    // heights.
    const misc::CPtr<CLabelWidget> label = Make(text, 100, natural.Y / 2);
    label->m_MultiString = true;
    label->m_AutoScale = CLabelWidget::AutoScaleFull;
    label->FitText();
    EXPECT_FLOAT_EQ(label->GetFontScale(), 0.5f);

    label->m_AdvancedAutoScale = true;
    // The first fit left the scale at 0.5, so it is put back to 1 to start the advanced fit from
    // the same state.
    label->SetFontScale(1.0f);
    label->FitText();
    const float refined = label->GetFontScale();
    // A smaller font gets more words on a line and so needs fewer lines, which means 0.5 is lower
    // than necessary. The advanced mode climbs from there but stays below 1, where the text was
    // too tall.
    EXPECT_GT(refined, 0.5f);
    EXPECT_LT(refined, 1.0f);
    // The climb goes in steps of 0.005, so the distance from 0.5 must be a whole number of them: a
    // result of 0.6 would be 20 steps. The tolerance absorbs float rounding.
    const float steps = (refined - 0.5f) / 0.005f;
    EXPECT_NEAR(steps, std::round(steps), 0.01f);
    // MeasureText returns the size before scaling, so both sides are multiplied by the scale. The
    // bound is on the area of the text against that of the label, not on width and height
    // separately.
    const core::CVector2 laid = label->MeasureText(refined);
    EXPECT_LE(laid.X * refined * laid.Y * refined, 100 * natural.Y / 2);
}

TEST_F(guiLabelWidget, WrappingFollowsTheAdaptiveSwitch)
{
    struct SCase
    {
        const char16_t* text;
        bool multi, adaptive, wrapped;
    };
    // Wrapping needs m_MultiString in each case. With the adaptive switch on, the text must also
    // contain a blank, so "Wheat" stays on one line; with it off, even a single word counts as
    // wrapped.
    const SCase cases[] = {
        {u"Wheat", true, true, false},  {u"Wheat field", true, true, true},
        {u"Wheat", true, false, true},  {u"Wheat field", false, true, false},
    };
    for (const SCase& c : cases)
    {
        const misc::CPtr<CLabelWidget> label = Make(c.text, 100, 50);
        label->m_MultiString = c.multi;
        label->m_AdaptiveMultiString = c.adaptive;
        // Set again once the switches are in place, because the constructor received the text
        // before them.
        label->SetText(c.text);
        EXPECT_EQ(label->IsWrapped(), c.wrapped) << static_cast<int>(c.multi) << static_cast<int>(c.adaptive);
    }
}

TEST_F(guiLabelWidget, TheElementDecidesTheFittingMode)
{
    const std::string templates = R"(<GUITemplates>
        <label_template id="fit" auto_scale="full" adaptive_multi_string_flag="true"
                        label_font_reference_scale="0.5"/>
        <label_template id="nested"><label_template id="inner" auto_scale="full"/></label_template>
    </GUITemplates>)";
    struct SCase
    {
        const char* element;
        CLabelWidget::AutoScale mode;
        bool advanced;
        float reference;
    };
    // The reference scale is inherited from the template, but the fitting mode is not: "fit" asks
    // for full and the label still ends with none unless the element itself names a mode. An
    // attribute that is present but empty overrides the template, turning 0.5 into 0. An unknown
    // mode such as "wide" counts as none, and "inner" is found although it is nested in another
    // template.
    const SCase cases[] = {
        {R"(<label_widget label_template="fit" width="90" height="30"/>)", CLabelWidget::AutoScaleNone, false,
         0.5f},
        {R"(<label_widget label_template="fit" auto_scale="advanced-minor" width="90" height="30"/>)",
         CLabelWidget::AutoScaleMinor, true, 0.5f},
        {R"(<label_widget label_template="fit" label_font_reference_scale="" width="90" height="30"/>)",
         CLabelWidget::AutoScaleNone, false, 0.0f},
        {R"(<label_widget label_template="inner" auto_scale="major" width="90" height="30"/>)",
         CLabelWidget::AutoScaleMajor, false, 1.0f},
        {R"(<label_widget auto_scale="wide" width="90" height="30"/>)", CLabelWidget::AutoScaleNone, false, 1.0f},
        // Without room the mode goes for good.
        {R"(<label_widget auto_scale="full"/>)", CLabelWidget::AutoScaleNone, false, 1.0f},
    };
    for (const SCase& c : cases)
    {
        const CGuiXml xml(c.element, templates);
        CLabelWidget label;
        label.LoadFromXml(xml.Element(), xml.Templates());
        EXPECT_EQ(label.m_AutoScale, c.mode) << c.element;
        EXPECT_EQ(label.m_AdvancedAutoScale, c.advanced) << c.element;
        EXPECT_FLOAT_EQ(label.m_ReferenceScale, c.reference) << c.element;
    }
}

TEST_F(guiLabelWidget, TextExpandsStringReferencesAndKeepsUtf8)
{
    // Declared before the strings, so it is destroyed after them.
    CResourceManagerScope manager;
    const CScopedStrings strings({{12, u"Wheat field"}});
    // A reference ends at the first character that is not a digit, here the colon, and a doubled
    // dollar sign gives a literal one, so "$$3" is not looked up.
    EXPECT_EQ(Load(R"(<label_widget text="$12: $$3"/>)")->GetText(), u"Wheat field: $3");
    EXPECT_EQ(Load(R"(<label_widget text="Blé mûr"/>)")->GetText(), u"Bl\u00e9 m\u00fbr");
    const misc::CPtr<CLabelWidget> label = Make(u"", 10, 10);
    // SetText expands references as loading does, and the blank is looked for in the result: "$12"
    // has none, "Wheat field" has one.
    label->SetText(u"$12");
    EXPECT_EQ(label->GetText(), u"Wheat field");
    EXPECT_TRUE(label->m_HasBlank);
}

TEST_F(guiLabelWidget, AClonedLabelKeepsItsTextAndFitting)
{
    const misc::CPtr<CLabelWidget> label = Make(u"Wheat", 100, 50);
    label->m_AutoScale = CLabelWidget::AutoScaleMinor;
    label->SetFontScale(0.5f);
    const misc::CPtr<gui::CWidget> copy = label->Clone();
    // A cast to a reference throws if the copy is of another kind, so the test fails there instead
    // of reading through a null pointer.
    const auto& clone = dynamic_cast<const CLabelWidget&>(*copy);
    EXPECT_EQ(clone.GetText(), u"Wheat");
    // The copy points at the same font as its source, so the font must outlive both.
    EXPECT_EQ(clone.m_Font, &m_Font);
    EXPECT_EQ(clone.m_AutoScale, CLabelWidget::AutoScaleMinor);
    EXPECT_FLOAT_EQ(clone.GetFontScale(), 0.5f);
}

} // namespace
} // namespace vx::test
