/*
 * Drives a drag box through presses, moves, releases and timed frames, and checks where its strip
 * of items comes to rest. A press that moves far enough becomes a drag, and a release or a pointer
 * leaving the box starts settling, which ends in the idle state. Drag events change the state,
 * while Update moves the single inner box in steps of the scoped clock, so a test must advance the
 * time before each update. Other tests cover the settings read from XML, the stop callback and
 * cloning.
 */
#include "vx/gui/DragBoxWidget.h"

#include "support/LogCapture.h"
#include "support/ScopedTimeSystem.h"
#include "support/gui/GuiXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vx::test
{
namespace
{

using gui::CDragBoxWidget;

// A box 250 wide over a strip of items 100 wide, dragged by hit-tested drag events in the box's own
// coordinates; the scoped clock steps the PID.
class guiDragBoxWidget : public testing::Test
{
protected:
    // Builds the XML of a strip with the given attributes in its opening tag. Five items make 500
    // pixels, 250 more than the box shows, so the inner box can lie between -250 and 0 without
    // leaving a gap. Two items make 200 and fit.
    static std::string Strip(const std::string& attributes, int items = 5)
    {
        std::string element = R"(<drag_box_widget width="250" height="50" )" + attributes + ">";
        for (int i = 0; i < items; ++i)
            element += R"(<box_widget width="100" height="50"/>)";
        return element + "</drag_box_widget>";
    }
    // Without a second argument the template list is empty, so the settings are the defaults and
    // whatever the element itself states.
    static misc::CPtr<CDragBoxWidget> Load(const std::string& element,
                                           const std::string& templates = "<GUITemplates/>")
    {
        const CGuiXml xml(element, templates);
        const misc::CPtr<CDragBoxWidget> box = new CDragBoxWidget();
        box->LoadFromXml(xml.Element(), xml.Templates());
        return box;
    }
    // Reads the first child, so it stands for the inner box only while that is the box's sole
    // child.
    static float InnerX(const CDragBoxWidget& box) { return box.m_Children.at(0)->GetPosition().X; }
    // State 1 is a press, 2 a move and 3 a release. The last argument is false for an event that
    // hit the box, and such an event must be reported as handled.
    static void Drag(CDragBoxWidget& box, int state, int x)
    {
        EXPECT_TRUE(box.OnDrag({x, 10}, 0.0f, state, false));
    }

    // A drag that engages at once (threshold 0) and leaves the pointer where the inner box's coordinate
    // is tracked, released with the inner box put at `position`.
    static void ReleaseAt(CDragBoxWidget& box, float position, bool forward = true)
    {
        // With a threshold of 0 the move on the spot is enough to start the drag. Without it the
        // release would end a mere press and nothing would settle. A further move to 190 makes the
        // last motion a backward one, which the "byway" mode looks at.
        Drag(box, 1, 200);
        Drag(box, 2, 200);
        if (!forward)
            Drag(box, 2, 190);
        // The position is set after the moves and with no update in between, so settling starts
        // from exactly this value. The release then repeats the last x so as not to add a motion
        // of its own.
        box.m_Children.at(0)->SetPosition(position, 0.0f);
        Drag(box, 3, forward ? 200 : 190);
    }
    // Frames of 16 ms until the box is idle; the number of frames, or -1.
    int Settle(CDragBoxWidget& box)
    {
        // The limit of 2000 frames is 32 seconds of simulated time; it turns a box that never
        // comes to rest into a failed check instead of an endless loop.
        for (int frame = 1; frame <= 2000; ++frame)
        {
            m_Time.Advance(16);
            box.Update();
            if (box.GetDragState() == CDragBoxWidget::DragStateIdle)
                return frame;
        }
        return -1;
    }

    CScopedTimeSystem m_Time;
};

TEST_F(guiDragBoxWidget, TheItemsLieInOneInnerBoxAlongTheAxis)
{
    const misc::CPtr<CDragBoxWidget> box = Load(Strip(R"(id="strip")"));
    EXPECT_EQ(box->GetId().Text(), "strip");
    ASSERT_EQ(box->m_Children.size(), 1u);
    const gui::CWidget& inner = *box->m_Children[0];
    EXPECT_EQ(inner.GetId().Text(), "box");
    EXPECT_EQ(inner.GetSize().X, 500.0f);
    ASSERT_EQ(inner.m_Children.size(), 5u);
    EXPECT_TRUE(box->m_Flags & gui::CBaseWidget::FlagClip);
    // No anchor limit is given, and the one found is half of the box's width of 250.
    EXPECT_EQ(box->GetAnchorLimit(), 125u);
    EXPECT_EQ(box->m_EventMask, gui::CBaseWidget::EventDrag);

    // An "inner_box" element names the inner box's kind.
    const misc::CPtr<CDragBoxWidget> declared = Load(
        R"(<drag_box_widget width="100" height="20"><inner_box><box_widget id="row" orient="horizontal"/>)"
        R"(</inner_box><box_widget width="40" height="20"/></drag_box_widget>)");
    ASSERT_EQ(declared->m_Children.size(), 1u);
    // The declared row takes the place of the default inner box, and the one item outside
    // "inner_box" goes into it.
    EXPECT_EQ(declared->m_Children[0]->GetId().Text(), "row");
    EXPECT_EQ(declared->m_Children[0]->m_Children.size(), 1u);
}

TEST_F(guiDragBoxWidget, SettingsComeFromTheTemplateThenTheElement)
{
    const char* templates = R"(<GUITemplates><drag_box_template id="soft" kp="0.5" ki="0.25" threshold="4")"
                            R"( stick_mode="upleft" scale="2" anchor_limit="30"/></GUITemplates>)";
    // The element's own attributes are applied over the template's. "kp" is left to the template,
    // an empty "ki" overrides 0.25 with zero, and the unreadable "kd" leaves the value it had.
    const misc::CPtr<CDragBoxWidget> box =
        Load(Strip(R"(drag_box_template="soft" ki="" kd="abc" stick_mode="byway")"), templates);
    EXPECT_FLOAT_EQ(box->GetPidParams().m_Kp, 0.5f);
    EXPECT_FLOAT_EQ(box->GetPidParams().m_Ki, 0.0f);  // present but empty
    EXPECT_FLOAT_EQ(box->GetPidParams().m_Kd, 0.01f); // not a number: kept
    EXPECT_EQ(box->GetThreshold(), 4);
    EXPECT_EQ(box->GetAnchorLimit(), 30u);
    EXPECT_EQ(box->GetStickMode(), CDragBoxWidget::StickModeByWay);
    EXPECT_FLOAT_EQ(box->m_Transform.m[0], 2.0f);
    EXPECT_FLOAT_EQ(box->m_Transform.m[4], 2.0f);

    // The element decides the stick mode, even by leaving it out.
    EXPECT_EQ(Load(Strip(R"(drag_box_template="soft")"), templates)->GetStickMode(),
              CDragBoxWidget::StickModeNone);
}

TEST_F(guiDragBoxWidget, ADragBelowTheThresholdMovesNothing)
{
    const misc::CPtr<CDragBoxWidget> box = Load(Strip(R"(stick_mode="upleft")"));
    Drag(*box, 1, 100);
    EXPECT_EQ(box->GetDragState(), CDragBoxWidget::DragStatePressed);
    // Nine pixels are not enough for the default threshold, whereas the 20 in the next test are. A
    // pending drag is still no drag: the update moves nothing, and the release goes straight to
    // idle without settling.
    Drag(*box, 2, 91);
    EXPECT_EQ(box->GetDragState(), CDragBoxWidget::DragStatePending);
    m_Time.Advance(16);
    box->Update();
    Drag(*box, 3, 91);
    EXPECT_EQ(box->GetDragState(), CDragBoxWidget::DragStateIdle);
    EXPECT_EQ(InnerX(*box), 0.0f);

    // A negative threshold is a huge one.
    const misc::CPtr<CDragBoxWidget> stiff = Load(Strip(R"(threshold="-1")"));
    Drag(*stiff, 1, 0);
    // 240 pixels is nearly the full width of the box, and the drag still does not start.
    Drag(*stiff, 2, 240);
    EXPECT_EQ(stiff->GetDragState(), CDragBoxWidget::DragStatePending);
}

TEST_F(guiDragBoxWidget, ADragFollowsThePointer)
{
    const misc::CPtr<CDragBoxWidget> box = Load(Strip(R"(stick_mode="none")"));
    Drag(*box, 1, 200);
    Drag(*box, 2, 180);
    ASSERT_EQ(box->GetDragState(), CDragBoxWidget::DragStateDragging);
    Drag(*box, 2, 100);
    // The pointer went from 200 to 100, so the strip should approach -100. 200 frames give it 3.2
    // seconds, and the wide tolerance does not ask for an exact landing.
    for (int frame = 0; frame < 200; ++frame)
    {
        m_Time.Advance(16);
        box->Update();
    }
    EXPECT_NEAR(InnerX(*box), -100.0f, 10.0f);
    EXPECT_EQ(box->GetDragState(), CDragBoxWidget::DragStateDragging) << "a drag never ends by itself";
}

TEST_F(guiDragBoxWidget, ReleasedStripsSettleByStickMode)
{
    // Items are 100 wide, so a strip released at -130 has item edges at -100 and -200. "upleft"
    // goes on to -200, "downright" back to -100, and "byway" follows the last motion. From -280
    // the next edge would be -300, but the strip's end would then stand at 200 in a box of 250, so
    // it stops at -250. With a limit of 20, the snap from -130 to -200 is 70 away and refused; the
    // strip covers both edges and stays.
    struct
    {
        const char* attributes;
        float released;
        // False adds the backward move to 190; a move on the spot counts as forward.
        bool forward;
        float settled;
    } const cases[] = {
        {R"(stick_mode="upleft")", -130, true, -200},
        {R"(stick_mode="downright")", -130, true, -100},
        {R"(stick_mode="byway")", -130, true, -100},
        {R"(stick_mode="byway")", -130, false, -200},
        {R"(stick_mode="none")", -130, true, -130},
        {R"(stick_mode="none")", 60, true, 60},
        // Past the last item the far edges meet.
        {R"(stick_mode="upleft")", -280, true, -250},
        // A snap beyond the anchor limit: the near edges meet, or nothing when the strip overhangs both.
        {R"(stick_mode="upleft" anchor_limit="20")", 40, true, 0},
        {R"(stick_mode="upleft" anchor_limit="20")", -130, true, -130},
        // A negative anchor limit passes every snap.
        {R"(stick_mode="upleft" anchor_limit="-1")", -130, true, -200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.attributes << " at " << c.released << (c.forward ? " forward" : ""));
        // The zero threshold is added to every case because ReleaseAt relies on a drag that starts
        // without any distance.
        const misc::CPtr<CDragBoxWidget> box = Load(Strip(std::string(c.attributes) + R"( threshold="0")"));
        ReleaseAt(*box, c.released, c.forward);
        EXPECT_EQ(box->GetDragState(), CDragBoxWidget::DragStateSettling);
        EXPECT_GT(Settle(*box), 0);
        EXPECT_FLOAT_EQ(InnerX(*box), c.settled);
    }
}

TEST_F(guiDragBoxWidget, SizesBeyondTheIntRangeSnapAndSettle)
{
    for (const char* mode : {"upleft", "downright"})
    {
        SCOPED_TRACE(mode);
        // 5e9 is more than twice the largest 32-bit int, and converting such a float to int is
        // undefined in C++.
        std::string element =
            std::string(R"(<drag_box_widget width="5e9" height="50" threshold="0" stick_mode=")") + mode + "\">";
        for (int i = 0; i < 3; ++i)
            element += R"(<box_widget width="5e9" height="50"/>)";
        const misc::CPtr<CDragBoxWidget> box = Load(element + "</drag_box_widget>");
        ReleaseAt(*box, -7e9f);
        EXPECT_GT(Settle(*box), 0);
        // Neighbouring floats are 512 apart at this size, so the test asks for a finite resting
        // place and not for an exact one.
        EXPECT_TRUE(std::isfinite(InnerX(*box)));
    }
}

TEST_F(guiDragBoxWidget, AStripThatFitsSettlesAtTheStartAndTellsTheOwnerOnce)
{
    for (const char* mode : {"none", "upleft", "downright", "byway"})
    {
        SCOPED_TRACE(mode);
        const misc::CPtr<CDragBoxWidget> box =
            Load(Strip(std::string(R"(threshold="0" stick_mode=")") + mode + "\"", 2));
        int stops = 0;
        // Set before the release so that the first stop is counted.
        box->m_OnStop = [&] { ++stops; };
        ReleaseAt(*box, -30);
        EXPECT_GT(Settle(*box), 0);
        EXPECT_FLOAT_EQ(InnerX(*box), 0.0f);
        // The box is idle by now. Ten more frames show that an idle box does not report its stop
        // again.
        for (int frame = 0; frame < 10; ++frame)
        {
            m_Time.Advance(16);
            box->Update();
        }
        EXPECT_EQ(stops, 1);
    }
}

TEST_F(guiDragBoxWidget, APointerLeavingTheBoxEndsTheDrag)
{
    const misc::CPtr<CDragBoxWidget> box = Load(Strip(R"(threshold="0" stick_mode="upleft")"));
    Drag(*box, 1, 200);
    Drag(*box, 2, 200);
    // The last argument marks an event that did not hit the box. It is reported as unhandled, and
    // it matters only when its point is outside: 100 is within the width of 250 and changes
    // nothing, while 260 ends the drag like a release.
    EXPECT_FALSE(box->OnDrag({100, 10}, 0.0f, 2, true)) << "inside: nothing happens";
    EXPECT_EQ(box->GetDragState(), CDragBoxWidget::DragStateDragging);
    EXPECT_FALSE(box->OnDrag({260, 10}, 0.0f, 2, true));
    EXPECT_EQ(box->GetDragState(), CDragBoxWidget::DragStateSettling);
    EXPECT_GT(Settle(*box), 0);
    // No frame ran during the drag, so the strip was still at 0, which is already an item edge.
    EXPECT_FLOAT_EQ(InnerX(*box), 0.0f);

    // A press that has not engaged yet just ends.
    const misc::CPtr<CDragBoxWidget> pending = Load(Strip(R"(stick_mode="upleft")"));
    Drag(*pending, 1, 200);
    Drag(*pending, 2, 195);
    ASSERT_EQ(pending->GetDragState(), CDragBoxWidget::DragStatePending);
    EXPECT_FALSE(pending->OnDrag({-5, 10}, 0.0f, 2, true));
    EXPECT_EQ(pending->GetDragState(), CDragBoxWidget::DragStateIdle);
}

TEST_F(guiDragBoxWidget, ABoxWithTwoChildrenMovesNothing)
{
    const misc::CPtr<CDragBoxWidget> box = Load(Strip(R"(threshold="0" stick_mode="upleft")"));
    const float inner = InnerX(*box);
    const misc::CPtr<gui::CWidget> second = new gui::CWidget();
    // The box moves its content only while it has exactly one child. The second child stops the
    // movement but not the states, which still run from dragging to idle.
    box->AddChild(second);
    // A position other than 0 makes it visible if this child were moved or snapped.
    second->SetPosition(-30, 0);
    Drag(*box, 1, 200);
    Drag(*box, 2, 200);
    Drag(*box, 2, 100);
    for (int frame = 0; frame < 20; ++frame)
    {
        m_Time.Advance(16);
        box->Update();
    }
    EXPECT_EQ(box->GetDragState(), CDragBoxWidget::DragStateDragging);
    Drag(*box, 3, 100);
    Settle(*box);
    EXPECT_EQ(box->GetDragState(), CDragBoxWidget::DragStateIdle);
    EXPECT_EQ(second->GetPosition().X, -30.0f);
    // Looked up by its id, since the first child need not be the inner box once another has been
    // added.
    EXPECT_EQ(box->FindChild(IdString("box"), false)->GetPosition().X, inner);
}

TEST_F(guiDragBoxWidget, ACloneKeepsTheSettingsAndTheCallbackButNoDrag)
{
    const misc::CPtr<CDragBoxWidget> box = Load(Strip(R"(threshold="3" stick_mode="downright")"));
    int stops = 0;
    box->m_OnStop = [&] { ++stops; };
    // The source is in the middle of a drag when it is cloned, so an idle copy proves that the
    // drag state is not carried over.
    Drag(*box, 1, 200);
    Drag(*box, 2, 150);
    ASSERT_EQ(box->GetDragState(), CDragBoxWidget::DragStateDragging);
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*box);
    auto& cloned = dynamic_cast<CDragBoxWidget&>(*copy);
    EXPECT_EQ(cloned.GetDragState(), CDragBoxWidget::DragStateIdle);
    EXPECT_EQ(cloned.GetThreshold(), 3);
    EXPECT_EQ(cloned.GetStickMode(), CDragBoxWidget::StickModeDownRight);
    // One child means that the inner box was copied once and no second one was made beside it,
    // which would keep the clone from moving.
    ASSERT_EQ(cloned.m_Children.size(), 1u);
    ASSERT_TRUE(cloned.m_OnStop);
    // The copied callback still refers to this test's counter, so calling it through the clone
    // raises the same number.
    cloned.m_OnStop();
    EXPECT_EQ(stops, 1);
}

} // namespace
} // namespace vx::test
