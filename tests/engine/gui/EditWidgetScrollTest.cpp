#include "vx/gui/EditWidget.h"

#include "support/TestFonts.h"
#include "support/gui/GuiXml.h"
#include "support/gui/WidgetBench.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/ScrollWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CEditWidget;
using gui::CScrollWidget;

const std::string s_HorzId = "__vx_edit_widget_horiz_scroll";
const std::string s_VertId = "__vx_edit_widget_vert_scroll";

// Every part of a bar is 10 x 10 (a button shows a quarter of its four-state strip): a horizontal bar is 10
// high with its end buttons at either end, a vertical one 10 wide.
const std::string s_Templates = R"(<GUITemplates>
    <edit_template id="field" font="test_font" color_text="#255 0 0 0" cursor_image="caret">
        <named_object name="insets"><insets left="4" right="4" top="2" bottom="2"/></named_object>
        <named_object name="horizontal_scroll"><horizontal_scroll scroll_template="across"/></named_object>
        <named_object name="vertical_scroll"><vertical_scroll scroll_template="down"/></named_object>
    </edit_template>
    <scroll_template id="across" vertical="false" back_image="track" thumb_image="button" top_image="button"
                     bottom_image="button"/>
    <scroll_template id="down" back_image="track" thumb_image="button" top_image="button"
                     bottom_image="button"/>
</GUITemplates>)";

// A field of 100 x 40 in the test font (10 px a character, a line every 16 px) with insets 4, 4, 2, 2 and
// the bars asked for: with both, the text area is 82 x 26 at (4, 2).
class guiEditScroll : public testing::Test, protected CWidgetBench
{
protected:
    guiEditScroll()
    {
        EXPECT_EQ(m_Images.Add("track", 10, 10), res::ResOk);
        EXPECT_EQ(m_Images.Add("button", 40, 10), res::ResOk);
        EXPECT_EQ(m_Images.Add("caret", 2, 10), res::ResOk);
    }

    misc::CPtr<CEditWidget> Load(const std::string& attributes)
    {
        const CGuiXml xml(R"(<edit_widget id="edit" edit_template="field" width="100" height="40" )" +
                              attributes + "/>",
                          s_Templates);
        misc::CPtr<CEditWidget> edit = new CEditWidget();
        m_Root->AddChild(edit);
        edit->LoadFromXml(xml.Element(), xml.Templates());
        m_Log.clear();
        return edit;
    }
    misc::CPtr<CEditWidget> LoadBoth() { return Load(R"(horz_scroll="true" vert_scroll="true")"); }
    misc::CPtr<CEditWidget> LoadLines()
    {
        return Load(R"(horz_scroll="true" vert_scroll="true" multiline="true")");
    }

    static float CaretLeft(const CEditWidget& edit) { return edit.GetCaret()->GetPosition().X + 1.0f; }
    static float CaretMiddle(const CEditWidget& edit) { return edit.GetCaret()->GetPosition().Y + 5.0f; }

    CTestFonts m_Fonts{m_Rendering};
};

TEST_F(guiEditScroll, TheBarsComeFromTheTemplateAlongTheBottomAndTheRightEdge)
{
    const misc::CPtr<CEditWidget> edit = LoadBoth();
    const CScrollWidget& horz = *edit->GetHorzScroll();
    const CScrollWidget& vert = *edit->GetVertScroll();
    EXPECT_EQ(horz.GetId().Text(), s_HorzId);
    EXPECT_EQ(vert.GetId().Text(), s_VertId);
    EXPECT_FALSE(horz.m_Vertical);
    EXPECT_TRUE(vert.m_Vertical);
    EXPECT_EQ(horz.GetPosition(), core::CVector2(0.0f, 30.0f));
    EXPECT_EQ(horz.GetSize(), core::CVector2(90.0f, 10.0f));
    EXPECT_EQ(vert.GetPosition(), core::CVector2(90.0f, 0.0f));
    EXPECT_EQ(vert.GetSize(), core::CVector2(10.0f, 30.0f));
    EXPECT_EQ(horz.m_Anchors,
              gui::CWidget::AnchorLeft | gui::CWidget::AnchorRight | gui::CWidget::AnchorBottom);
    EXPECT_EQ(vert.m_Anchors,
              gui::CWidget::AnchorRight | gui::CWidget::AnchorTop | gui::CWidget::AnchorBottom);
    EXPECT_EQ(horz.m_ButtonValue, 20.0f);
    EXPECT_EQ(vert.m_ButtonValue, 20.0f);
    EXPECT_EQ(edit->GetTextRect(), (graphics::CTextRect{4, 2, 82, 26}));

    // Drawn back first, then the caret, then the bars.
    std::vector<std::string> drawOrder;
    for (auto child = edit->m_Children.rbegin(); child != edit->m_Children.rend(); ++child)
        drawOrder.emplace_back((*child)->GetId().Text());
    EXPECT_EQ(drawOrder, (std::vector<std::string>{"__vx_edit_widget_back", "__vx_edit_widget_cursor",
                                                   s_HorzId, s_VertId}));
}

// Each load builds the bars its own element asks for, in place of the last load's.
TEST_F(guiEditScroll, LoadingAgainReplacesTheBars)
{
    struct SCase
    {
        const char* attributes;
        bool horz, vert;
        graphics::CTextRect area;
    };
    const SCase cases[] = {
        {R"(horz_scroll="true" vert_scroll="true")", true, true, {4, 2, 82, 26}},
        {R"(horz_scroll="true")", true, false, {4, 2, 92, 26}},
        {R"(vert_scroll="true" horz_scroll="false")", false, true, {4, 2, 82, 36}},
        {"", false, false, {4, 2, 92, 36}},
    };
    const misc::CPtr<CEditWidget> edit = LoadBoth();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        const CGuiXml xml(R"(<edit_widget id="edit" edit_template="field" )" + std::string(c.attributes) +
                              "/>",
                          s_Templates);
        edit->LoadFromXml(xml.Element(), xml.Templates());
        EXPECT_EQ(edit->m_Children.size(), 2u + (c.horz ? 1u : 0u) + (c.vert ? 1u : 0u));
        EXPECT_EQ(bool(edit->GetHorzScroll()), c.horz);
        EXPECT_EQ(bool(edit->GetVertScroll()), c.vert);
        EXPECT_EQ(edit->FindChild(IdString(s_HorzId), false).Get(), edit->GetHorzScroll().Get());
        EXPECT_EQ(edit->FindChild(IdString(s_VertId), false).Get(), edit->GetVertScroll().Get());
        EXPECT_EQ(edit->GetTextRect(), c.area);
    }
}

TEST_F(guiEditScroll, ACloneFindsItsOwnBars)
{
    const misc::CPtr<CEditWidget> edit = LoadBoth();
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*edit);
    const auto& clone = static_cast<const CEditWidget&>(*copy);
    ASSERT_TRUE(clone.GetHorzScroll());
    ASSERT_TRUE(clone.GetVertScroll());
    EXPECT_NE(clone.GetHorzScroll(), edit->GetHorzScroll());
    EXPECT_EQ(clone.GetHorzScroll()->m_Parent, copy.Get());
    EXPECT_EQ(clone.GetVertScroll()->m_Parent, copy.Get());
    EXPECT_EQ(clone.GetTextRect(), edit->GetTextRect());
}

struct SEditCase
{
    const char* name;
    std::function<void(CEditWidget&)> edit;
};

// Each edit tells "text_changed" once, then each bar its fitted value; the caret stays in view, so nothing
// more follows.
TEST_F(guiEditScroll, EveryEditRaisesTextChangedThenOneValueChangedPerBar)
{
    const auto key = [](uint32_t code, uint32_t modifiers = 0)
    { return [=](CEditWidget& edit) { edit.OnKeyDown(code, modifiers, 0, false); }; };
    const SEditCase cases[] = {
        {"Typing", [](CEditWidget& edit) { edit.OnChar(u'x', 0, 0, false); }},
        {"Backspace", key(gui::KeyBackspace)},
        {"Delete", key(gui::KeyDelete)},
        {"CtrlBackspace", key(gui::KeyBackspace, gui::ModifierCtrl)},
        {"Undo", key('Z', gui::ModifierCtrl)},
        {"SetText", [](CEditWidget& edit) { edit.SetText(u"abcd"); }},
        {"SetTextKeepCursor", [](CEditWidget& edit) { edit.SetTextKeepCursor(u"ab cd"); }},
    };
    const std::vector<std::string> expected = {"text_changed from edit", "value_changed from " + s_HorzId,
                                               "value_changed from " + s_VertId};
    for (const SEditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const misc::CPtr<CEditWidget> edit = LoadLines();
        edit->SetText(u"ab");
        edit->SetText(u"ab cd");
        edit->SetCursorPos(3);
        m_Log.clear();
        c.edit(*edit);
        EXPECT_EQ(Events(), expected);
    }
}

TEST_F(guiEditScroll, ABarsValueIsPassedOnAndMovesTheCaretWithTheText)
{
    const misc::CPtr<CEditWidget> edit = LoadBoth();
    edit->SetText(u"abcdefghijklmnop");
    edit->SetCursorPos(10);
    const float before = CaretLeft(*edit);
    const float value = edit->GetHorzScroll()->m_Value;
    m_Log.clear();
    edit->GetHorzScroll()->SetValue(value - 30.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"value_changed from " + s_HorzId}));
    EXPECT_EQ(CaretLeft(*edit), before + 30.0f);
    EXPECT_EQ(edit->GetCursor(), 10);
    EXPECT_EQ(edit->GetTextRect().x, static_cast<int32_t>(4.0f - (value - 30.0f)));
}

// The bars take presses before the text: the end button of the horizontal bar scrolls 20 px at its
// release and leaves the caret where it stood.
TEST_F(guiEditScroll, TheEndButtonsOfABarStepTwentyPixels)
{
    const misc::CPtr<CEditWidget> edit = LoadBoth();
    edit->SetText(u"abcdefghijklmnop");
    edit->SetCursorPos(0);
    Down(85, 35);
    Up(85, 35);
    EXPECT_EQ(edit->GetHorzScroll()->m_Value, 20.0f);
    EXPECT_EQ(edit->GetCursor(), 0);
    EXPECT_EQ(edit->GetTextRect().x, 4 - 20);
}

// A 16-character single line is 160 px wide in an 82 px text area: the bar ranges over 160 with a page
// of 82, and the character the caret is measured by ends up whole inside the text area.
TEST_F(guiEditScroll, TheCaretIsScrolledIntoTheTextArea)
{
    struct SCase
    {
        const char* name;
        int32_t from, to;
        float value;     // the horizontal bar's
        int32_t hitAt13; // CharIndexAt(13, 20) afterwards
    };
    const SCase cases[] = {
        // After the last character: its right edge at the text area's right edge, 86.
        {"ToTheEnd", 0, 16, 78.0f, 9},
        // Onto a character hidden on the left: its left edge at the text area's left edge, 4.
        {"BackPastTheLeftEdge", 16, 5, 40.0f, 5},
        {"WithinTheView", 16, 12, 78.0f, 9},
        {"ToTheStart", 16, 0, 0.0f, 1},
        {"OnePastTheRightEdge", 0, 9, 8.0f, 2},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const misc::CPtr<CEditWidget> edit = LoadBoth();
        edit->SetText(u"abcdefghijklmnop");
        edit->SetCursorPos(c.from);
        edit->SetCursorPos(c.to);
        const CScrollWidget& bar = *edit->GetHorzScroll();
        EXPECT_EQ(bar.m_MaxValue, 160.0f);
        EXPECT_EQ(bar.m_PageSize, 82.0f);
        EXPECT_EQ(bar.m_Value, c.value);
        EXPECT_EQ(edit->GetTextRect().x, 4 - static_cast<int32_t>(c.value));
        EXPECT_EQ(CaretLeft(*edit), 4.0f + static_cast<float>(c.to * 10) - c.value);
        EXPECT_GE(CaretLeft(*edit), 4.0f);
        EXPECT_LE(CaretLeft(*edit), 86.0f);
        EXPECT_EQ(edit->CharIndexAt({13, 20}), c.hitAt13);
    }
}

// Four lines step 64 px down in a 26 px text area; the line after a final line feed counts, so the caret
// standing on it can be scrolled to.
TEST_F(guiEditScroll, TheCaretsLineIsScrolledIntoView)
{
    struct SCase
    {
        const char* name;
        std::u16string text;
        int32_t cursor;
        float range, value;
    };
    const SCase cases[] = {
        {"LastLine", u"a\nb\nc\nd", 7, 64.0f, 36.0f},
        {"FirstLine", u"a\nb\nc\nd", 1, 64.0f, 0.0f},
        {"AfterAFinalLineFeed", u"a\nb\nc\n", 6, 64.0f, 36.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const misc::CPtr<CEditWidget> edit = LoadLines();
        edit->SetText(c.text);
        edit->SetCursorPos(c.cursor);
        const CScrollWidget& bar = *edit->GetVertScroll();
        EXPECT_EQ(bar.m_MaxValue, c.range);
        EXPECT_EQ(bar.m_PageSize, 26.0f);
        EXPECT_EQ(bar.m_Value, c.value);
        EXPECT_EQ(edit->GetTextRect().y, 2 - static_cast<int32_t>(c.value));
        // The caret's line lies inside the text area, 2 ..= 28.
        EXPECT_GE(CaretMiddle(*edit), 2.0f);
        EXPECT_LE(CaretMiddle(*edit), 28.0f);
    }
}

// A new text is fitted before its caret is scrolled, so the caret at its end is in view at once; so is
// the caret after each character typed at the end of a line, however far the grown text reaches.
TEST_F(guiEditScroll, ANewOrGrownTextKeepsTheCaretInView)
{
    const misc::CPtr<CEditWidget> longText = LoadBoth();
    longText->SetText(u"abcdefghijklmnop");
    EXPECT_EQ(longText->GetHorzScroll()->m_Value, 78.0f);
    EXPECT_EQ(CaretLeft(*longText), 86.0f);

    const misc::CPtr<CEditWidget> edit = LoadBoth();
    for (int i = 0; i < 20; ++i)
    {
        edit->OnChar(u'a', 0, 0, false);
        EXPECT_LE(CaretLeft(*edit), 86.0f);
    }
    EXPECT_EQ(edit->GetHorzScroll()->m_Value, 200.0f - 82.0f);
}

// A loaded text is fitted at once: the widget grows to the text's width, which leaves the vertical bar's
// 10 px to scroll.
TEST_F(guiEditScroll, ALoadedTextFitsTheBars)
{
    const misc::CPtr<CEditWidget> edit =
        Load(R"(horz_scroll="true" vert_scroll="true" text="abcdefghijklmnop")");
    EXPECT_EQ(edit->GetSize().X, 168.0f);
    EXPECT_EQ(edit->GetHorzScroll()->m_MaxValue, 160.0f);
    EXPECT_EQ(edit->GetHorzScroll()->m_PageSize, 150.0f);
    EXPECT_EQ(edit->GetHorzScroll()->m_Value, 10.0f);
    EXPECT_EQ(edit->GetCursor(), 16);
}

// A text larger than its area is cut at the area's right and bottom edges, 86 and 28, short of the bars
// (vertices carry the device's half-pixel shift).
TEST_F(guiEditScroll, TheTextIsClippedShortOfTheBars)
{
    const misc::CPtr<CEditWidget> edit = LoadLines();
    edit->SetText(u"abcdefghijklmnop\nb\nc\nd");
    edit->SetCursorPos(0);
    m_Rendering.Drawn();
    edit->Draw(m_Rendering.Renderer());
    const uint32_t text = edit->m_TextColor.ToArgb();
    float right = 0.0f, bottom = 0.0f;
    for (const graphics::CVertex& vertex : m_Rendering.Drawn())
    {
        if (vertex.diffuse != text)
            continue;
        right = std::max(right, vertex.x);
        bottom = std::max(bottom, vertex.y);
    }
    EXPECT_EQ(right + 0.5f, 86.0f);
    EXPECT_EQ(bottom + 0.5f, 28.0f);
}

TEST_F(guiEditScroll, WithoutAFontTheBarsAreLeftAlone)
{
    const misc::CPtr<CEditWidget> edit = LoadBoth();
    edit->SetText(u"abcdefghijklmnop");
    edit->m_Font = nullptr;
    edit->SetText(u"ab");
    EXPECT_EQ(edit->GetHorzScroll()->m_MaxValue, 160.0f);
    EXPECT_EQ(edit->GetHorzScroll()->m_Value, 78.0f);
}

} // namespace
} // namespace vx::test
