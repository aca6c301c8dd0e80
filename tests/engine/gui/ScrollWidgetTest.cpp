/*
 * Checks the arithmetic and the events of a scroll bar made of two end buttons, a track and a
 * thumb. The value runs from 0 to the range less the page, and the thumb's place on the track
 * mirrors it. Tests feed presses, moves and wheel turns through the root widget, then compare the
 * value, the number of value_changed events in the log and the sounds asked for. Load starts each
 * bar with an empty log and no recorded sounds, so the counts cover what the test itself does.
 */
#include "vx/gui/ScrollWidget.h"

#include "support/gui/GuiXml.h"
#include "support/gui/WidgetBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CScrollWidget;

const char* const s_Templates =
    R"(<GUITemplates><scroll_template id="bar" thumb_image="thumb" back_image="track" top_image="up" )"
    R"(bottom_image="down" sound_on_drag_and_drop="drag" sound_on_button_press="step" )"
    R"(sound_on_set_value="page"/></GUITemplates>)";

// A vertical bar 20 wide and 240 long at the root's origin: end buttons 20 x 20, the track from 20 to 220.
class guiScroll : public testing::Test, protected CWidgetBench
{
protected:
    guiScroll()
    {
        // The end buttons come out 20 x 20 from pictures of 80 x 20, a quarter of the picture's
        // width.
        EXPECT_EQ(m_Images.Add("thumb", 80, 20), res::ResOk);
        EXPECT_EQ(m_Images.Add("track", 20, 10), res::ResOk);
        EXPECT_EQ(m_Images.Add("up", 80, 20), res::ResOk);
        EXPECT_EQ(m_Images.Add("down", 80, 20), res::ResOk);
    }

    misc::CPtr<CScrollWidget> Load(const std::string& attributes)
    {
        const CGuiXml xml(R"(<scroll_widget id="bar" scroll_template="bar" )" + attributes + "/>",
                          s_Templates);
        misc::CPtr<CScrollWidget> bar = new CScrollWidget();
        // The bar joins the root before loading, so its events reach the root's log. Loading
        // itself can send value_changed, which is why the log and the audio calls are cleared at
        // the end. The width of 100 passed to SetSize is not taken: the bar stays 20 wide.
        m_Root->AddChild(bar);
        bar->LoadFromXml(xml.Element(), xml.Templates());
        bar->SetSize(100, 240);
        m_Log.clear();
        m_Audio.ClearCalls();
        return bar;
    }

    // The qualified name calls CWidget's handler directly, bypassing an override in the root's own
    // class. The point (10, 100) lies over the bar, so the turn is passed on to it.
    void Wheel(int notches) { m_Root->CWidget::OnMouseWheel({10, 100}, notches, 0, false); }
};

TEST_F(guiScroll, TheBarKeepsItsWidthAndLaysItsPartsAlongItsLength)
{
    const misc::CPtr<CScrollWidget> bar = Load(R"(max_value="10" page_size="2" value="4")");
    EXPECT_EQ(bar->GetSize().X, 20.0f);
    EXPECT_EQ(bar->GetSize().Y, 240.0f);
    EXPECT_EQ(bar->GetBack()->GetPosition().Y, 20.0f);
    EXPECT_EQ(bar->GetBack()->GetSize().Y, 200.0f);
    // The length of 240 less two buttons of 20 leaves 200 for the track, which ends at 220.
    EXPECT_EQ(bar->GetBottomButton()->GetPosition().Y, 220.0f);
    // Page 2 of 10 over a 200 track: 40 long, at 4 / 10 of the track.
    EXPECT_EQ(bar->GetThumb()->GetSize().Y, 40.0f);
    EXPECT_EQ(bar->GetThumb()->GetPosition().Y, 100.0f);
}

TEST_F(guiScroll, TheRangeIsAtLeastOneAndThePageNeverExceedsIt)
{
    const misc::CPtr<CScrollWidget> bar = Load("");
    bar->SetMaxValue(0.5f);
    EXPECT_EQ(bar->m_MaxValue, 1.0f);
    bar->SetMaxValue(10.0f);
    bar->SetPageSize(4.0f);
    bar->SetValue(5.0f);
    EXPECT_EQ(bar->m_Value, 5.0f);
    // A smaller range cuts the page from 4 to 3 and scales the value with it: 5 x 3 / 10 = 1.5. No
    // event is sent for this, so the count below is still the 1 from SetValue(5).
    bar->SetMaxValue(3.0f);
    EXPECT_EQ(bar->m_PageSize, 3.0f);
    EXPECT_FLOAT_EQ(bar->m_Value, 1.5f);
    bar->SetPageSize(0.2f);
    EXPECT_EQ(bar->m_PageSize, 1.0f);
    EXPECT_EQ(CountEvents("value_changed"), 1u);
    // Beyond either end clamps, and still tells.
    bar->SetValue(-3.0f);
    EXPECT_EQ(bar->m_Value, 0.0f);
    // The upper end is the range less the page, 3 - 1 = 2.
    bar->SetValue(30.0f);
    EXPECT_EQ(bar->m_Value, 2.0f);
    EXPECT_EQ(CountEvents("value_changed"), 3u);
}

TEST_F(guiScroll, APageOrRangeThatIsNoNumberCountsAsOneAndTheThumbDraws)
{
    const misc::CPtr<CScrollWidget> bar = Load(R"(max_value="10" page_size="nan")");
    EXPECT_EQ(bar->m_PageSize, 1.0f);
    // A NaN compares false with every number, so a plain less-than test would let it through and
    // spoil the layout. Counting it as 1 gives page 1 of range 1, and the thumb fills the whole
    // track of 200.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    bar->SetPageSize(nan);
    EXPECT_EQ(bar->m_PageSize, 1.0f);
    bar->SetMaxValue(nan);
    EXPECT_EQ(bar->m_MaxValue, 1.0f);
    EXPECT_EQ(bar->GetThumb()->GetSize().Y, 200.0f);
    m_Root->Draw(m_Rendering.Renderer());
    for (const graphics::CVertex& vertex : m_Rendering.Drawn())
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
}

struct SPageCase
{
    const char* name;
    int x, y;
    float value;
    const char* sound; // empty: none
};

TEST_F(guiScroll, ATrackClickMovesOnePageTowardThePoint)
{
    // The thumb covers 100 to 140, so 60 is before it and 190 after it, and a click moves the
    // value by the page of 2 from 4. Points on the track's edge count as outside and change
    // nothing.
    const SPageCase cases[] = {
        {"before the thumb", 10, 60, 2.0f, "page"},
        {"after the thumb", 10, 190, 6.0f, "page"},
        {"on the track's top edge", 10, 20, 4.0f, ""},
        {"on the track's left edge", 0, 60, 4.0f, ""},
    };
    for (const SPageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const misc::CPtr<CScrollWidget> bar = Load(R"(max_value="10" page_size="2" value="4")");
        Down(c.x, c.y);
        EXPECT_EQ(bar->m_Value, c.value);
        EXPECT_EQ(CountEvents("value_changed"), *c.sound ? 1u : 0u);
        EXPECT_EQ(Sounds(), *c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        // Each pass adds a new bar at the same place, so the old one has to go or it could take
        // the next click.
        m_Root->RemoveAllChildren();
    }
}

TEST_F(guiScroll, DraggingTheThumbFollowsThePointerFromWhereItWasGrabbed)
{
    const misc::CPtr<CScrollWidget> bar = Load(R"(max_value="10" page_size="2")");
    // The thumb starts at 20, so a press at 30 grabs it 10 below its top. That offset is kept for
    // the whole drag, which stops the thumb from jumping to the pointer.
    Down(10, 30);
    EXPECT_EQ(bar->m_GrabOffset, 10.0f);
    // (85 - 10 - 20) x (10 - 2) / (200 - 40)
    Move(10, 85);
    EXPECT_FLOAT_EQ(bar->m_Value, 2.75f);
    EXPECT_FLOAT_EQ(bar->GetThumb()->GetPosition().Y, 75.0f);
    EXPECT_EQ(CountEvents("value_changed"), 1u) << "a move over the bar reaches it twice, and counts once";
    // Outside the bar the drag goes on, and clamps.
    Move(300, 290);
    EXPECT_FLOAT_EQ(bar->m_Value, 8.0f);
    EXPECT_EQ(CountEvents("value_changed"), 2u);
    Move(10, 85);
    Up(10, 85);
    // One sound belongs to the press and one to the release; the moves between are silent.
    EXPECT_EQ(Sounds(), std::vector<std::string>({"drag", "drag"}));
    // Counted after the release, so the check below concerns just the move that follows the end of
    // the drag.
    const size_t changes = CountEvents("value_changed");
    Move(10, 150);
    EXPECT_FLOAT_EQ(bar->m_Value, 2.75f);
    EXPECT_EQ(CountEvents("value_changed"), changes);
}

// Both the free range (5 - 5) and the thumb's travel (200 - 200) are 0 here, so the drag formula
// would divide 0 by 0. The value has to stay 0 and no event may be sent.
TEST_F(guiScroll, AThumbAsLongAsTheTrackNeverMoves)
{
    const misc::CPtr<CScrollWidget> bar = Load(R"(max_value="5" page_size="5")");
    EXPECT_EQ(bar->GetThumb()->GetSize().Y, 200.0f);
    Down(10, 100);
    Move(10, 150);
    Up(10, 150);
    EXPECT_EQ(bar->m_Value, 0.0f);
    EXPECT_EQ(CountEvents("value_changed"), 0u);
}

TEST_F(guiScroll, EndButtonsStepOnTheReleaseInside)
{
    const misc::CPtr<CScrollWidget> bar =
        Load(R"(max_value="10" page_size="2" value="4" button_value="1.5")");
    // The press alone changes nothing. The step of 1.5 comes with the release over the same
    // button: 4 to 2.5, then back to 4 with the lower one.
    Down(10, 10);
    EXPECT_EQ(bar->m_Value, 4.0f);
    Up(10, 10);
    EXPECT_EQ(bar->m_Value, 2.5f);
    Down(10, 230);
    Up(10, 230);
    EXPECT_EQ(bar->m_Value, 4.0f);
    // Released elsewhere: no step.
    Down(10, 230);
    Up(300, 290);
    EXPECT_EQ(bar->m_Value, 4.0f);
    // Each end button plays its own press sound, empty here, before the bar's step sound.
    EXPECT_EQ(Sounds(), std::vector<std::string>({"", "step", "", "step"}));
    EXPECT_EQ(CountEvents("value_changed"), 2u);
    // The buttons' own events pass through to the parent.
    EXPECT_NE(std::find(m_Log.begin(), m_Log.end(), "root Event pressed from __vx_scroll_widget_top"),
              m_Log.end());
}

TEST_F(guiScroll, TheWheelTellsEvenAtEitherEnd)
{
    // The value moves by notches x 3 against the sign of the turn: -2 notches add 6. The first
    // turn stays at 0 and the last stops at 8 instead of 9, yet both send the event.
    const misc::CPtr<CScrollWidget> bar = Load(R"(max_value="10" page_size="2" mouse_wheel_k="3")");
    Wheel(1);
    EXPECT_EQ(bar->m_Value, 0.0f);
    Wheel(-2);
    EXPECT_EQ(bar->m_Value, 6.0f);
    Wheel(-1);
    EXPECT_EQ(bar->m_Value, 8.0f);
    EXPECT_EQ(CountEvents("value_changed"), 3u);
}

TEST_F(guiScroll, LoadingReplacesAllFourParts)
{
    const misc::CPtr<CScrollWidget> bar = Load(R"(max_value="10" page_size="2")");
    // Holding the old thumb keeps its memory in use, so the new thumb cannot get the same address
    // and the comparison below is meaningful.
    const misc::CPtr<gui::CButtonWidget> first = bar->GetThumb();
    const CGuiXml xml(R"(<scroll_widget id="bar" scroll_template="bar" value="3"/>)", s_Templates);
    bar->LoadFromXml(xml.Element(), xml.Templates());
    EXPECT_EQ(bar->m_Children.size(), 4u);
    EXPECT_FALSE(bar->GetThumb() == first);
    EXPECT_EQ(bar->m_Value, 0.0f); // a range of 1 leaves no room
    EXPECT_EQ(CountEvents("value_changed"), 1u);

    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*bar);
    auto* clone = dynamic_cast<CScrollWidget*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(clone->GetThumb());
    EXPECT_EQ(clone->GetThumb()->GetId().Text(), CScrollWidget::ThumbId.Text());
    EXPECT_TRUE(clone->GetBack());
    EXPECT_EQ(clone->m_MaxValue, bar->m_MaxValue);
}

// The same layout along x: 140 less two buttons of 20 leaves a track of 100, and page 2 of 4 makes
// the thumb 50 long. The height of 100 is not taken, as the bar keeps its thickness of 20.
TEST_F(guiScroll, AHorizontalBarLaysItsPartsAcross)
{
    const CGuiXml xml(R"(<scroll_widget id="bar" scroll_template="flat" max_value="4" page_size="2"/>)",
                      R"(<GUITemplates><scroll_template id="flat" vertical="false" thumb_image="thumb" )"
                      R"(back_image="track" top_image="up" bottom_image="down"/></GUITemplates>)");
    misc::CPtr<CScrollWidget> bar = new CScrollWidget();
    bar->LoadFromXml(xml.Element(), xml.Templates());
    bar->SetSize(140, 100);
    EXPECT_EQ(bar->GetSize().Y, 20.0f);
    EXPECT_EQ(bar->GetBack()->GetPosition().X, 20.0f);
    EXPECT_EQ(bar->GetBack()->GetSize().X, 100.0f);
    EXPECT_EQ(bar->GetBottomButton()->GetPosition().X, 120.0f);
    EXPECT_EQ(bar->GetThumb()->GetSize().X, 50.0f);
}

} // namespace
} // namespace vx::test
