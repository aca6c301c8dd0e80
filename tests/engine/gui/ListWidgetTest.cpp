/*
 * Checks a list that stacks text lines over a background, scrolls them with a bar, and raises an
 * event when a line is picked. Lists are either built in code with plain lines or loaded from XML
 * through a template that adds insets, colours and a sound. Both kinds sit under a probe parent
 * whose log collects the raised events, and positions follow from the line height of 14. The bar
 * counts in lines while the list's scroll offset is in pixels, so one step of the bar moves the
 * lines by 14.
 */
#include "vx/gui/ListWidget.h"

#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestFonts.h"
#include "support/TestRendering.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "vx/graphics/Font.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ScrollWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vx::test
{
namespace
{

using gui::CListWidget;
using gui::CScrollWidget;
using Point = gui::CBaseWidget::Point;

constexpr float kLine = 14.0f; // the test font's pixel height
// Masked with this, a shown bar gives 0 and a hidden one gives both bits. A bar with just one of
// them set would pass neither check.
constexpr uint32_t kHiddenAndDisabled = gui::CBaseWidget::FlagHidden | gui::CBaseWidget::FlagDisabled;

// The insets differ at the top and bottom, 6 and 2, so a mix-up of the two would show; together
// they add 8 to the height.
const std::string s_Templates = R"(<GUITemplates>
    <list_template id="crops" font="test_font" scroll_template="bar" background="list_back" sound_on_select="pick"
                   color_text_normal="#255 10 10 10" color_text_selected="#255 20 20 20"
                   color_text_over="#255 30 30 30" color_selection="#255 40 40 40" justification="left">
        <named_object name="insets"><insets left="4" top="6" right="4" bottom="2"/></named_object>
    </list_template>
    <scroll_template id="bar" back_image="bar_back" thumb_image="bar_thumb" top_image="bar_top"
                     bottom_image="bar_bottom"/>
</GUITemplates>)";

// Lists in the test font with a scroll bar 16 px wide, under a probe that logs the events they raise.
class guiListWidget : public testing::Test
{
protected:
    // The images are registered before any list is made, because the bar takes its width of 16
    // from them. The font check ties kLine to the real font, on which the positions below rest.
    guiListWidget()
    {
        for (const char* id : {"bar_back", "bar_thumb", "bar_top", "bar_bottom"})
            EXPECT_EQ(m_Images.Add(id, 16, 16), res::ResOk);
        EXPECT_EQ(m_Images.Add("list_back", 120, 40), res::ResOk);
        EXPECT_EQ(m_Fonts.Font().m_PixHeight, kLine);
    }

    // Makes a new bar at each call, since a bar becomes the child of the list it is given to.
    misc::CPtr<CScrollWidget> MakeBar() const
    {
        const auto image = [](const char* id) { return graphics::CImage(IdString(id)); };
        return new CScrollWidget(image("bar_back"), image("bar_thumb"), image("bar_top"), image("bar_bottom"),
                                 IdString("bar"));
    }

    // `lines` lines named "line 0", "line 1", ... at the size; colours 10, 20, 30 and 40 grey.
    misc::CPtr<CListWidget> Make(int lines, float width, float height, graphics::CFont* font = nullptr)
    {
        // The cast chooses the texture constructor, which gives the list a background without an
        // image.
        misc::CPtr<CListWidget> list = new CListWidget(graphics::CImage(static_cast<graphics::CTexture*>(nullptr)),
                                                       MakeBar(), font ? font : &m_Fonts.Font(), IdString("list"));
        for (int i = 0; i < CListWidget::ColorCount; ++i)
        {
            const auto grey = static_cast<int16_t>(10 * (i + 1));
            list->m_Colors[i] = core::CColor(grey, grey, grey, 255);
        }
        // The name is built from a single digit, so it reads as intended for up to ten lines.
        for (int i = 0; i < lines; ++i)
            list->AddLine(u"line " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        // The size is set once the lines are there, and the log is cleared last, so that a test
        // sees only the events it causes itself.
        list->SetSize(width, height);
        m_Parent->AddChild(list);
        m_Log.clear();
        return list;
    }

    misc::CPtr<CListWidget> Load(const std::string& attributes, int lines = 3)
    {
        std::string strings;
        for (int i = 0; i < lines; ++i)
            strings += R"(<string text="crop )" + std::to_string(i) + R"("/>)";
        const CGuiXml xml(R"(<list_widget list_template="crops" )" + attributes +
                              R"(><named_object name="strings"><strings>)" + strings +
                              R"(</strings></named_object></list_widget>)",
                          s_Templates);
        // The list joins the parent before it loads, because loading may already select a line and
        // the parent must be there to log that event. Unlike Make, this leaves the log as it is.
        misc::CPtr<CListWidget> list = new CListWidget();
        m_Parent->AddChild(list);
        list->LoadFromXml(xml.Element(), xml.Templates());
        return list;
    }

    size_t Events(const std::string& line) const { return std::count(m_Log.begin(), m_Log.end(), line); }

    // The order matters: images and fonts are built from the rendering, and the parent is given
    // the log's address. As members are destroyed in reverse, the parent goes first and the things
    // it uses follow.
    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    CImageAssets m_Images{m_Rendering.Factory()};
    CTestFonts m_Fonts{m_Rendering};
    CRecordingAudioManager m_Audio;
    CProbeWidget::Log m_Log;
    misc::CPtr<CProbeWidget> m_Parent = CProbeWidget::Make(&m_Log, "parent", 0, 0, 400);
};

TEST_F(guiListWidget, TheBarShowsExactlyWhileTheLinesDoNotAllFit)
{
    struct SCase
    {
        int lines;
        float height;
        bool shown;
        float maxValue, pageSize;
    };
    // A shown bar ranges over the number of lines, and its page is the number of whole lines that
    // fit: 3.5 lines of height count as 3, and half a line still counts as 1. A hidden bar has a
    // range and page of 1.
    const SCase cases[] = {
        // As many lines as fit: shown, but its page is the whole range, so it cannot move.
        {3, 3 * kLine, true, 3, 3},
        {2, 3 * kLine, false, 1, 1},
        {5, 3 * kLine, true, 5, 3},
        {5, 3.5f * kLine, true, 5, 3},
        {5, 0.5f * kLine, true, 5, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lines << " lines in " << c.height);
        const misc::CPtr<CListWidget> list = Make(c.lines, 100, c.height);
        const CScrollWidget& bar = *list->m_ScrollWidget;
        EXPECT_EQ((bar.m_Flags & kHiddenAndDisabled) == 0, c.shown);
        // Checked apart from the line above, as a bar that is hidden but not disabled, or the
        // reverse, is neither state.
        EXPECT_EQ((bar.m_Flags & kHiddenAndDisabled) == kHiddenAndDisabled, !c.shown);
        EXPECT_FLOAT_EQ(bar.m_MaxValue, c.maxValue);
        EXPECT_FLOAT_EQ(bar.m_PageSize, c.pageSize);
        // A shown bar takes its 16 from the width of 100, and the lines are as narrow as the
        // background.
        EXPECT_FLOAT_EQ(list->m_Background->m_Size.X, c.shown ? 84.0f : 100.0f);
        for (int i = 0; i < c.lines; ++i)
        {
            EXPECT_FLOAT_EQ(list->m_Lines[i]->m_Position.Y, i * kLine) << i;
            EXPECT_FLOAT_EQ(list->m_Lines[i]->m_Size.X, list->m_Background->m_Size.X) << i;
        }
    }
}

TEST_F(guiListWidget, ALineWithoutHeightShowsNoLinesInsteadOfInfinitelyMany)
{
    graphics::CFont flat = m_Fonts.Font();
    // Changes a copy, so the fixture's font keeps its height. The copy is declared outside the
    // loop because the lists point to it.
    flat.m_PixHeight = 0;
    // x / 0 would be infinite, and 0 / 0 not a number at all.
    for (const float height : {48.0f, 0.0f})
    {
        SCOPED_TRACE(height);
        const misc::CPtr<CListWidget> list = Make(3, 100, height, &flat);
        // No lines count as visible, so the bar is shown, but its page still has the minimum of 1.
        EXPECT_EQ(list->GetVisibleLines(), 0.0f);
        EXPECT_EQ(list->m_ScrollWidget->m_Flags & kHiddenAndDisabled, 0u);
        EXPECT_FLOAT_EQ(list->m_ScrollWidget->m_PageSize, 1.0f);
        for (const misc::CPtr<gui::CLabelWidget>& line : list->m_Lines)
            EXPECT_TRUE(std::isfinite(line->m_Position.Y));
    }
}

TEST_F(guiListWidget, InsetsBeyondAnyHeightLeaveTheBarAPageOfOneLine)
{
    // A NaN fails comparisons of either direction, and the huge inset makes the remaining height
    // far below zero. Both must end at the smallest page, not at a senseless one.
    for (const float top : {std::numeric_limits<float>::quiet_NaN(), 1e12f})
    {
        SCOPED_TRACE(top);
        const misc::CPtr<CListWidget> list = Make(5, 100, 3 * kLine);
        // Written straight to the field, hence the explicit update of the bar afterwards.
        list->m_Insets.m_Top = top;
        list->UpdateScrollBar();
        const CScrollWidget& bar = *list->m_ScrollWidget;
        EXPECT_EQ(bar.m_Flags & kHiddenAndDisabled, 0u);
        EXPECT_FLOAT_EQ(bar.m_PageSize, 1.0f);
        EXPECT_FLOAT_EQ(bar.m_MaxValue, 5.0f);
    }
}

TEST_F(guiListWidget, AnEmptyListReservesItsHeightAndTakesPressesWithoutSelecting)
{
    const misc::CPtr<CListWidget> list = Make(0, 100, 80);
    // With no lines, the content height is that of the default number of lines, 5, so 5 * 14 = 70.
    EXPECT_FLOAT_EQ(list->GetContentSize().Y, CListWidget::DefaultListHeight * kLine);
    EXPECT_FLOAT_EQ(list->m_ScrollWidget->m_Value, 0.0f);
    // The range is kept at 1 rather than 0 when there are no lines.
    EXPECT_FLOAT_EQ(list->m_ScrollWidget->m_MaxValue, 1.0f);
    // The press counts as handled, so it does not pass through the list, yet there is no line to
    // select and no event to raise.
    EXPECT_TRUE(list->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_EQ(list->m_SelectedLine, CListWidget::NoLine);
    EXPECT_EQ(Events("parent Event line_selected from list"), 0u);
}

TEST_F(guiListWidget, TheOverColourBeatsTheSelectedOneAndTheHighlightKeepsItsOwn)
{
    const misc::CPtr<CListWidget> list = Make(3, 100, 48);
    EXPECT_TRUE(list->OnMouseDown({20, 20}, 1, 0, false));
    ASSERT_EQ(list->m_SelectedLine, 1);
    EXPECT_EQ(list->m_Lines[1]->m_Color, list->m_Colors[CListWidget::ColorTextSelected]);

    // The pointer is now on the selected line, so both colours apply and the over colour must win.
    EXPECT_TRUE(list->OnMouseMove({20, 20}, 0, false));
    EXPECT_EQ(list->m_OverLine, 1);
    EXPECT_EQ(list->m_Lines[1]->m_Color, list->m_Colors[CListWidget::ColorTextOver]);
    EXPECT_EQ(list->m_Lines[0]->m_Color, list->m_Colors[CListWidget::ColorTextNormal]);

    // The listener delivery of a movement far off clears the line the pointer left.
    EXPECT_FALSE(list->OnMouseMove({300, 300}, 0, true));
    EXPECT_EQ(list->m_OverLine, CListWidget::NoLine);
    EXPECT_EQ(list->m_Lines[1]->m_Color, list->m_Colors[CListWidget::ColorTextSelected]);

    list->OnMouseMove({20, 20}, 0, false);
    m_Rendering.Drawn();
    list->Draw(m_Rendering.Renderer());
    const std::vector<graphics::CVertex> drawn = m_Rendering.Drawn();
    // The highlight is 40 grey and the text colours are 10, 20 and 30, so a vertex of this colour
    // can come only from the highlight. The pointer is back on the line, which shows that hovering
    // does not recolour it.
    const uint32_t highlight = list->m_Colors[CListWidget::ColorSelection].ToArgb();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [&](const graphics::CVertex& v) { return v.diffuse == highlight; }));
}

TEST_F(guiListWidget, PressesPickLinesAndLeaveTheBarsColumnAlone)
{
    // Five lines need 70 of the 48 available, so the bar is shown and covers the width from 84 to
    // 100.
    const misc::CPtr<CListWidget> list = Make(5, 100, 48);
    // The bar's column, below a bar that takes nothing there.
    list->m_ScrollWidget->SetFlags(gui::CBaseWidget::FlagDisabled);
    // With the bar disabled, the list itself decides about the point at 90, and it refuses it
    // instead of picking the line beside it.
    EXPECT_FALSE(list->OnMouseDown({90, 20}, 0, 0, false));
    list->m_ScrollWidget->ClearFlags(gui::CBaseWidget::FlagDisabled);
    list->m_SelectSound = IdString("pick");

    EXPECT_TRUE(list->OnMouseDown({20, 36}, 0, 0, false));
    EXPECT_EQ(list->m_SelectedLine, 2);
    EXPECT_EQ(Events("parent Event line_selected from list"), 1u);
    EXPECT_EQ(m_Audio.CallTexts().size(), 1u);

    // Pressing the selected line raises again, with any button.
    EXPECT_TRUE(list->OnMouseDown({20, 36}, 2, 0, false));
    EXPECT_EQ(Events("parent Event line_selected from list"), 2u);
    EXPECT_EQ(m_Audio.CallTexts(), (std::vector<std::string>(2, "PlaySound pick -2 -2 -2 -2")));

    // A press below the last line is taken and keeps the selection.
    const misc::CPtr<CListWidget> short_ = Make(2, 100, 48);
    short_->OnMouseDown({20, 20}, 0, 0, false);
    m_Log.clear();
    // The two lines end at 28, so 40 is empty space inside the list. No event is raised, though
    // pressing the selected line again does raise one.
    EXPECT_TRUE(short_->OnMouseDown({20, 40}, 0, 0, false));
    EXPECT_EQ(short_->m_SelectedLine, 1);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(guiListWidget, TheWheelAndTheBarScrollByLinesAndFractionsOfLines)
{
    // A list that never needed scrolling hands the wheel to its hidden bar, which has nothing to move.
    const misc::CPtr<CListWidget> fits = Make(2, 100, 48);
    ASSERT_NE(fits->m_ScrollWidget->m_Flags & gui::CBaseWidget::FlagHidden, 0u);
    EXPECT_TRUE(fits->OnMouseWheel({10, 10}, -1, 0, false));
    EXPECT_FLOAT_EQ(fits->m_ScrollOffset, 0.0f);

    const misc::CPtr<CListWidget> list = Make(5, 100, 48);
    EXPECT_TRUE(list->OnMouseWheel({10, 10}, -1, 0, false));
    EXPECT_FLOAT_EQ(list->m_ScrollOffset, kLine);
    EXPECT_FLOAT_EQ(list->m_Lines[0]->m_Position.Y, -kLine);
    EXPECT_EQ(Events("parent Event value_changed from __vx_listwidget_scroll"), 1u);

    // Setting the field moves nothing by itself; the list reads the value when the bar's event
    // reaches it. The event name is matched whatever its capitals.
    list->m_ScrollWidget->m_Value = 1.5f;
    list->OnEvent("Value_Changed", list->m_ScrollWidget.Get());
    EXPECT_FLOAT_EQ(list->m_ScrollOffset, 1.5f * kLine);
    EXPECT_FLOAT_EQ(list->m_Lines[2]->m_Position.Y, 0.5f * kLine);

    // The offset outlives lines that fit again.
    list->SetSize(100, 200);
    EXPECT_FLOAT_EQ(list->m_ScrollOffset, 1.5f * kLine);
}

TEST_F(guiListWidget, TheTemplateStylesTheListAndItsInsetsMoveTheLines)
{
    const misc::CPtr<CListWidget> list = Load(R"(list_height="abc")");
    // A height that is not a number falls back to the default.
    EXPECT_EQ(list->m_ListHeight, CListWidget::DefaultListHeight);
    EXPECT_EQ(list->m_HorzJustification, -1);
    EXPECT_EQ(list->m_VertJustification, 0);
    ASSERT_EQ(list->GetLineCount(), 3);
    EXPECT_EQ(list->GetLineText(1), u"crop 1");
    // An index past either end gives an empty text, so callers need not check the range first.
    EXPECT_EQ(list->GetLineText(3), u"");
    EXPECT_EQ(list->GetLineText(-1), u"");
    EXPECT_EQ(list->m_Colors[CListWidget::ColorTextOver], core::CColor(30, 30, 30, 255));
    EXPECT_EQ(list->m_SelectSound, IdString("pick"));
    // Five lines between the insets, and never narrower than the background's image.
    EXPECT_FLOAT_EQ(list->m_Size.Y, 5 * kLine + 8);
    EXPECT_FLOAT_EQ(list->m_Size.X, 120.0f);
    EXPECT_EQ(list->m_Background->GetId().Text(), "__vx_listwidget_back");
    EXPECT_EQ(list->m_ScrollWidget->GetId().Text(), "__vx_listwidget_scroll");
    EXPECT_EQ(list->m_ScrollWidget->m_Flags & kHiddenAndDisabled, kHiddenAndDisabled);
    EXPECT_FLOAT_EQ(list->m_ScrollWidget->m_MouseWheelK, 1.0f);

    // Line 0 starts below the top inset, and so does its highlight.
    EXPECT_FLOAT_EQ(list->m_Lines[0]->m_Position.Y, 6.0f);
    // A point within an inset belongs to no line: 3 is above the top inset of 6, and further down
    // x = 2 is left of the inset of 4.
    EXPECT_EQ(list->FindLineAt({10, 3}), CListWidget::NoLine);
    EXPECT_EQ(list->FindLineAt({10, 7}), 0);
    EXPECT_EQ(list->FindLineAt({2, 7}), CListWidget::NoLine);
    // The lines carry the side insets themselves, while the top one is already in their position;
    // passing it on as well would count it twice.
    EXPECT_EQ(list->m_Lines[0]->m_Insets, (gui::CInsets{4, 4, 0, 0}));

    // A second load replaces the internal children.
    const CGuiXml again(R"(<list_widget list_template="crops"/>)", s_Templates);
    list->LoadFromXml(again.Element(), again.Templates());
    // The children are counted after Update, when just the new background and bar may remain.
    list->Update();
    EXPECT_EQ(list->m_Children.size(), 2u);
}

TEST_F(guiListWidget, TheSelectedAttributePicksALineOrNone)
{
    struct SCase
    {
        const char* selected;
        int32_t line;
        bool raised;
    };
    const SCase cases[] = {
        {"", 0, true},        {R"(selected="-1")", -1, true}, {R"(selected="-5")", -1, true},
        {R"(selected="2")", 2, true}, {R"(selected="3")", -1, false}, {R"(selected="x")", 0, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.selected);
        // The log is shared by the cases, so events of the one before would be counted too.
        m_Log.clear();
        const misc::CPtr<CListWidget> list = Load(c.selected);
        EXPECT_EQ(list->m_SelectedLine, c.line);
        EXPECT_EQ(Events("parent Event line_selected from "), c.raised ? 1u : 0u);
        if (c.line >= 0)
        {
            EXPECT_EQ(list->m_Lines[c.line]->m_Color, list->m_Colors[CListWidget::ColorTextSelected]);
        }
        // Drawing must also cope with no selected line, where there is no highlight to place.
        list->Draw(m_Rendering.Renderer());
    }
}

TEST_F(guiListWidget, AClonePicksItsOwnLinesAndChildren)
{
    // The two sources differ in how their parts came about, in their selection, and in their bars:
    // four lines in 48 need one, three loaded lines do not.
    const misc::CPtr<CListWidget> made = Make(4, 100, 48);
    made->OnMouseDown({20, 20}, 0, 0, false);
    const misc::CPtr<CListWidget> loaded = Load("");
    for (const misc::CPtr<CListWidget>& source : {made, loaded})
    {
        const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*source);
        auto& clone = dynamic_cast<CListWidget&>(*copy);
        ASSERT_EQ(clone.GetLineCount(), source->GetLineCount());
        EXPECT_NE(clone.m_Lines[0], source->m_Lines[0]);
        EXPECT_EQ(clone.GetLineText(1), source->GetLineText(1));
        EXPECT_EQ(clone.m_SelectedLine, source->m_SelectedLine);
        ASSERT_NE(clone.m_Background, nullptr);
        ASSERT_NE(clone.m_ScrollWidget, nullptr);
        // The copy's parts must belong to the copy; a part still tied to the source would move or
        // draw with the wrong list.
        EXPECT_EQ(clone.m_Background->m_Parent, &clone);
        EXPECT_EQ(clone.m_ScrollWidget->m_Parent, &clone);
        EXPECT_EQ(clone.m_Children.size(), 2u);
        // The bar is a working copy with its own four parts.
        gui::CScrollWidget& bar = *clone.m_ScrollWidget;
        ASSERT_EQ(bar.m_Children.size(), 4u);
        ASSERT_TRUE(bar.GetThumb() && bar.GetTopButton() && bar.GetBottomButton() && bar.GetBack());
        EXPECT_NE(bar.GetThumb(), source->m_ScrollWidget->GetThumb());
        EXPECT_EQ(bar.GetThumb()->m_Parent, &bar);
        const core::CVector2 sourceThumb = source->m_ScrollWidget->GetThumb()->GetPosition();
        // The range is raised before the value is set, because the loaded list's hidden bar has a
        // range of 1, and 4 would lie outside it.
        bar.SetMaxValue(10.0f);
        bar.SetValue(4.0f);
        EXPECT_EQ(bar.m_Value, 4.0f);
        // Moving the copy's bar must leave the source's thumb where it was, which fails if the two
        // share any part.
        EXPECT_EQ(source->m_ScrollWidget->GetThumb()->GetPosition(), sourceThumb);
        clone.Draw(m_Rendering.Renderer());
    }
}

} // namespace
} // namespace vx::test
