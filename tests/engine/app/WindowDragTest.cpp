/*
 * Drags windows by sending a press, a move and a release to the input manager in client pixels,
 * then checks positions in screen units, which are twice as fine here. The fixture shows the
 * dialog modally and makes only the window beneath it the root.
 */
#include "InputFixture.h"

#include "support/ResourceManagerScope.h"
#include "support/gui/FakeGuiHost.h"

#include "vx/gui/Window.h"

namespace vx::test
{
namespace
{

using namespace vx::platform::win32;

// A dialog shown modally over the screen's root window, dragged through the input manager on a client
// area at half the virtual screen's scale.
class inputWindowDrag : public InputFixture
{
protected:
    inputWindowDrag()
    {
        // 1000 by 500 client pixels cover the 2000 by 1000 screen set below; the two sizes have to
        // agree.
        m_Host.SetMapping(1000, 500, 0, 0, 0.5f, 0.5f);
        m_GuiHost.m_ScreenSize = {2000, 1000};
        m_Screen->SetSize(2000, 1000);
        m_Dialog->SetSize(300, 200);
        m_Dialog->SetPosition(100, 100);
        m_Screen->ShowModal(m_Dialog);
        m_Input.SetRootWidget(misc::CPtr<gui::CBaseWidget>(m_Screen.Get()));
        m_Input.Update();
    }

    // Client pixels.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        Send(WM_LBUTTONDOWN, 0, MakeLong(fromX, fromY));
        // The 1 in wParam says that the left button is held during the move.
        Send(WM_MOUSEMOVE, 1, MakeLong(toX, toY));
        Send(WM_LBUTTONUP, 0, MakeLong(toX, toY));
    }

    // The manager and the GUI host come before the windows, so they exist when these are made and
    // outlive them.
    CResourceManagerScope m_Manager;
    CFakeGuiHost m_GuiHost;
    misc::CPtr<gui::CWindow> m_Screen = new gui::CWindow();
    misc::CPtr<gui::CWindow> m_Dialog = new gui::CWindow();
};

TEST_F(inputWindowDrag, APressOnTheFrameDragsTheDialogInScreenUnits)
{
    // (60, 60) client pixels is (120, 120) on the screen: inside the dialog's frame.
    Drag(60, 60, 260, 160);
    // The pointer travels (200, 100) pixels, or (400, 200) units, from a start of (100, 100).
    EXPECT_EQ(m_Dialog->GetPosition().X, 500.0f);
    EXPECT_EQ(m_Dialog->GetPosition().Y, 300.0f);
    EXPECT_EQ(m_Screen->GetPosition().X, 0.0f);
}

TEST_F(inputWindowDrag, ADragFarRightStopsAtTheScreensEdge)
{
    // 30000 still fits a signed 16-bit half of lParam.
    Drag(60, 60, 30000, 60);
    EXPECT_EQ(m_Dialog->GetPosition().X, 2000.0f - 300.0f);
    EXPECT_EQ(m_Dialog->GetPosition().Y, 100.0f);
}

TEST_F(inputWindowDrag, ARootWindowMovesByThePointersTravelOnce)
{
    const misc::CPtr<gui::CWindow> alone = new gui::CWindow();
    alone->SetSize(300, 200);
    alone->SetPosition(100, 100);
    m_Input.SetRootWidget(misc::CPtr<gui::CBaseWidget>(alone.Get()));
    m_Input.Update();
    Drag(60, 60, 260, 160);
    // Travel counted twice would give 900.
    EXPECT_EQ(alone->GetPosition().X, 500.0f);
    EXPECT_EQ(alone->GetPosition().Y, 300.0f);
}

TEST_F(inputWindowDrag, APressBesideTheDialogMovesNothing)
{
    // (10, 10) is (20, 20) on the screen, outside the dialog, which starts at 100.
    Drag(10, 10, 210, 110);
    EXPECT_EQ(m_Dialog->GetPosition().X, 100.0f);
    EXPECT_EQ(m_Screen->GetPosition().X, 0.0f);
}

} // namespace
} // namespace vx::test
