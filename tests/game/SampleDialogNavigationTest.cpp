/*
 * Plays a short walk through the sample screen's nested dialogs using nothing but mouse messages.
 * A click is computed from a widget's virtual position, handed to the input manager as window
 * messages, and acted on in the frames run between them. The test then reads the result from the
 * chain of modals: the screen owns the dialog, and the dialog owns the widget samples.
 */
#include "GamePackFixture.h"
#include "SampleDialog.h"
#include "SampleScreen.h"

#include "support/FakeInputHost.h"
#include "support/ScopedTimeSystem.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/TestCursorHost.h"

#include "vx/app/InputManager.h"
#include "vx/app/WindowMessages.h"
#include "vx/gui/Widget.h"
#include "vx/gui/gestures/DragGestureRecognizer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace vx;
using namespace vx::platform::win32;

constexpr float kScreenWidth = 2732.0f;
constexpr float kScreenHeight = 1536.0f;

// The first screen of the game's pack as the input manager's root, on a client area at half the virtual
// screen's scale, driven by window messages one 16 ms frame apart on the scoped clock.
class SampleDialogNavigationTest : public game::test::CGamePackFixture
{
protected:
    SampleDialogNavigationTest() : CGamePackFixture("en", 683, 384)
    {
        test::TestCursors(); // buttons set the pointer's look
        m_GuiHost.m_ScreenSize = {kScreenWidth, kScreenHeight};
        // The client area is 1366 x 768, so one client pixel covers two virtual units; Click
        // halves its coordinates to match.
        m_InputHost.SetMapping(int(kScreenWidth) / 2, int(kScreenHeight) / 2, 0, 0, 0.5f, 0.5f);
        m_Input.GetGestureRecognizers().Add(std::make_shared<gui::gestures::CDragGestureRecognizer>(), nullptr);
        m_Input.SetRootWidget(misc::CPtr<gui::CBaseWidget>(m_Screen.Get()));
        Frame();
    }

    void Frame()
    {
        m_Time.Advance(16);
        // The shell's message time moves in step with the clock, so both have advanced by the same
        // 16 ms before the update runs.
        m_InputHost.m_Shell.m_LastMessageTime += 16;
        m_Input.Update();
    }
    // Over, press and release at the middle of the widget, a frame after each message.
    void Click(const gui::CWidget& widget)
    {
        const core::CVector2 at = widget.GetAbsolutePosition(true);
        // Messages carry client pixels: a centre at virtual x 1101 is sent as 550, since the
        // integer division drops the half.
        const uint32_t point =
            MakeLong(int(at.X + widget.GetSize().X / 2) / 2, int(at.Y + widget.GetSize().Y / 2) / 2);
        for (const auto& [message, buttons] : {std::pair{WM_MOUSEMOVE, 0u}, std::pair{WM_LBUTTONDOWN, MK_LBUTTON},
                                               std::pair{WM_LBUTTONUP, 0u}})
        {
            m_Input.OnWindowMessage(message, buttons, point);
            Frame();
        }
    }
    // A missing id records a failure and falls back to "title", because a reference must be
    // returned; the window passed in therefore has to contain a "title".
    static const gui::CWidget& Find(const gui::CWindow& window, const char* id)
    {
        const misc::CPtr<gui::CWidget> widget = window.FindChild(IdString(id), true);
        EXPECT_TRUE(widget) << id;
        return widget ? *widget : *window.FindChild(IdString("title"), true);
    }

    // Declaration order matters: the input manager is built on the host above it, and the screen
    // on the clock.
    test::CScopedTimeSystem m_Time;
    test::CFakeGuiHost m_GuiHost;
    test::CFakeInputHost m_InputHost;
    app::CInputManager m_Input{m_InputHost};
    misc::CPtr<game::CSampleScreen> m_Screen = new game::CSampleScreen(m_Time.Time());
};

TEST_F(SampleDialogNavigationTest, MoreShowsTheWidgetSamplesCloseReturnsToTheDialogAndOkToTheMeadow)
{
    const misc::CPtr<gui::CWindow> dialog = m_Screen->GetModal();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->FindChild(IdString("more"), true));

    Click(Find(*dialog, "more"));
    const misc::CPtr<gui::CWindow> widgets = dialog->GetModal();
    ASSERT_TRUE(widgets) << "More... shows the widget samples";
    EXPECT_TRUE(widgets->FindChild(IdString("crops"), true));
    // Centred on the screen, and inside it.
    const core::CVector2 at = widgets->GetAbsolutePosition(true);
    EXPECT_NEAR(at.X + widgets->GetSize().X / 2, kScreenWidth / 2, 1.0f);
    EXPECT_GE(at.Y, 0.0f);
    EXPECT_LE(at.Y + widgets->GetSize().Y, kScreenHeight);

    Click(Find(*widgets, "close"));
    EXPECT_FALSE(dialog->GetModal()) << "Close returns to the dialog";
    // Same pointer as at the start: Close removed only the inner window.
    EXPECT_EQ(m_Screen->GetModal().Get(), dialog.Get());

    Click(Find(*dialog, "ok"));
    EXPECT_FALSE(m_Screen->GetModal()) << "OK leaves the meadow alone";
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

} // namespace
