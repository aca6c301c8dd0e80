/*
 * Checks that a drag inside a moveable dialog goes to the widget under the pointer, and that the
 * dialog itself moves only when its plain area is dragged. Messages enter through the input
 * manager, whose drag recognizer turns them into gestures for the widgets. The strip and the map
 * keep moving after the pointer stops, so the cases run extra frames before looking at the result.
 */
#include "InputFixture.h"

#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiXml.h"

#include "vx/gui/DragBoxWidget.h"
#include "vx/gui/ViewWidget.h"
#include "vx/gui/Window.h"
#include "vx/gui/gestures/DragGestureRecognizer.h"

#include <memory>

namespace vx::test
{
namespace
{

using gui::CDragBoxWidget;
using namespace vx::platform::win32;

// A moveable dialog at (500, 250) shown modally over a 2000 x 1000 screen, one client pixel a unit, with a
// strip of five 100-wide items in a 300-wide drag box at (100, 100) and a 400 x 300 view of a
// 1600 x 1200 map at (500, 100). Driven through the input manager's messages and its drag recognizer, one
// 16 ms frame of the scoped clock after each message.
class inputDraggedWidgets : public InputFixture
{
protected:
    inputDraggedWidgets()
    {
        m_Host.SetMapping(2000, 1000, 0, 0);
        m_GuiHost.m_ScreenSize = {2000, 1000};
        m_Input.GetGestureRecognizers().Add(std::make_shared<gui::gestures::CDragGestureRecognizer>(), nullptr);
        std::string strip = R"(<drag_box_widget x="100" y="100" width="300" height="100" threshold="8" )"
                            R"(stick_mode="byway">)";
        // Five items make 500 units of content in a box of 300, so the strip can travel 200 units
        // to the left.
        for (int i = 0; i < 5; ++i)
            strip += R"(<box_widget width="100" height="100"/>)";
        const CGuiXml stripXml(strip + "</drag_box_widget>");
        m_Strip->LoadFromXml(stripXml.Element(), stripXml.Templates());
        const CGuiXml mapXml(R"(<view_widget x="500" y="100" width="400" height="300" content_size="1600 1200")"
                             R"( min_scale="0.25 0.25" max_scale="1 1" scale_type="scale"/>)");
        m_Map->LoadFromXml(mapXml.Element(), mapXml.Templates());

        m_Screen->SetSize(2000, 1000);
        m_Dialog->SetSize(1000, 500);
        m_Dialog->SetPosition(500, 250);
        m_Dialog->AddChild(m_Strip);
        m_Dialog->AddChild(m_Map);
        // The dialog is reached through the screen's modal chain, and the closing Update makes the
        // screen the current root; until then messages would find no root.
        m_Screen->ShowModal(m_Dialog);
        m_Input.SetRootWidget(misc::CPtr<gui::CBaseWidget>(m_Screen.Get()));
        m_Input.Update();
    }

    void Frame()
    {
        // The scoped clock and the shell's message time advance together, so that animations and
        // gesture timing see the same 16 ms.
        m_Time.Advance(16);
        Shell().m_LastMessageTime += 16;
        m_Input.Update();
    }
    // Dialog coordinates.
    void Message(uint32_t message, uint32_t wParam, int x, int y)
    {
        // The dialog's starting position is added as a constant and does not follow the dialog. A
        // drag from 50 to 150 is therefore 100 client pixels even while the dialog moves with it.
        Send(message, wParam, MakeLong(x + 500, y + 250));
        Frame();
    }
    // A press, moves of 10 units, each a frame apart, and the release.
    void DragAlong(int fromX, int toX, int y)
    {
        Message(WM_LBUTTONDOWN, MK_LBUTTON, fromX, y);
        const int step = toX < fromX ? -10 : 10;
        // The loop ends on an exact match, so the distance has to be a multiple of 10. From 800 to
        // 700 it sends 790, 780 and so on down to 700.
        for (int x = fromX + step; x != toX + step; x += step)
            Message(WM_MOUSEMOVE, MK_LBUTTON, x, y);
        Message(WM_LBUTTONUP, 0, toX, y);
    }
    // The strip scrolls by moving its first child, so this is 0 at the start and negative once
    // dragged left.
    float InnerX() const { return m_Strip->m_Children.at(0)->GetPosition().X; }

    CResourceManagerScope m_Manager;
    CScopedTimeSystem m_Time;
    CFakeGuiHost m_GuiHost;
    misc::CPtr<gui::CWindow> m_Screen = new gui::CWindow();
    misc::CPtr<gui::CWindow> m_Dialog = new gui::CWindow();
    misc::CPtr<CDragBoxWidget> m_Strip = new CDragBoxWidget();
    misc::CPtr<gui::CViewWidget> m_Map = new gui::CViewWidget();
};

TEST_F(inputDraggedWidgets, AStripDraggedInAMoveableDialogMovesAndSettlesWhileTheDialogStays)
{
    // The pointer travels from 380 to 170, 210 units, which is 10 more than the strip can move.
    Message(WM_LBUTTONDOWN, MK_LBUTTON, 380, 150);
    for (int x = 370; x >= 170; x -= 10)
        Message(WM_MOUSEMOVE, MK_LBUTTON, x, 150);
    ASSERT_EQ(m_Strip->GetDragState(), CDragBoxWidget::DragStateDragging);
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_LT(InnerX(), -150.0f) << "the strip trails the pointer";
    Message(WM_LBUTTONUP, 0, 170, 150);
    // The limit of 400 frames keeps a strip that never settles from hanging the test.
    for (int frame = 0; frame < 400 && m_Strip->GetDragState() != CDragBoxWidget::DragStateIdle; ++frame)
        Frame();
    EXPECT_EQ(m_Strip->GetDragState(), CDragBoxWidget::DragStateIdle);
    // The far edges meet at 300 - 500 = -200, so the excess 10 units are taken back.
    EXPECT_FLOAT_EQ(InnerX(), -200.0f) << "the far edges meet";
    EXPECT_EQ(m_Dialog->GetPosition().X, 500.0f);
    EXPECT_EQ(m_Dialog->GetPosition().Y, 250.0f);
}

TEST_F(inputDraggedWidgets, AMapDraggedInAMoveableDialogPansWhileTheDialogStays)
{
    const float start = m_Map->GetController().GetOffset().X;
    DragAlong(800, 700, 200);
    for (int frame = 0; frame < 100; ++frame)
        Frame();
    // The content follows the pointer: 100 units left at scale 1.
    EXPECT_NEAR(m_Map->GetController().GetOffset().X - start, 100.0f, 1.0f);
    EXPECT_EQ(m_Dialog->GetPosition().X, 500.0f);
}

TEST_F(inputDraggedWidgets, ThePlainFrameOfTheDialogStillDragsIt)
{
    // A height of 450 is below the strip, which ends at 200, and the map, which ends at 400.
    DragAlong(50, 150, 450);
    EXPECT_EQ(m_Dialog->GetPosition().X, 600.0f);
    EXPECT_FLOAT_EQ(InnerX(), 0.0f);
    EXPECT_EQ(m_Strip->GetDragState(), CDragBoxWidget::DragStateIdle);
}

} // namespace
} // namespace vx::test
