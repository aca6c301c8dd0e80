#include "MainMenu/MainMenuWindow.h"
#include "MainMenu/SampleDialog.h"
#include "Misc/GameTimeGroup.h"

#include "MainMenuPackFixture.h"

#include "support/FakeInputHost.h"
#include "support/ScopedTimeSystem.h"
#include "support/gui/TestCursorHost.h"

#include "vx/app/InputManager.h"
#include "vx/app/WindowMessages.h"
#include "vx/core/TimeGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/Widget.h"
#include "vx/gui/gestures/DragGestureRecognizer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace vx;
using namespace vx::platform::win32;

constexpr float kScreenWidth = game::test::CMainMenuPackFixture::kDesignWidth;
constexpr float kScreenHeight = game::test::CMainMenuPackFixture::kDesignHeight;

// The main menu of the game's pack as the input manager's root, on a client area at half the virtual
// screen's scale, driven by window messages one 16 ms frame apart on the scoped clock.
class SampleDialogNavigationTest : public game::test::CMainMenuPackFixture
{
protected:
    SampleDialogNavigationTest() : CMainMenuPackFixture("en", 683, 384)
    {
        test::TestCursors(); // buttons set the pointer's look
        // The application makes the game's clock before its first window opens.
        g_GameTimeGroup = m_Time.Time().CreateGroup("game");
        m_InputHost.SetMapping(int(kScreenWidth) / 2, int(kScreenHeight) / 2, 0, 0, 0.5f, 0.5f);
        m_Input.GetGestureRecognizers().Add(std::make_shared<gui::gestures::CDragGestureRecognizer>(), nullptr);
        m_Input.SetRootWidget(misc::CPtr<gui::CBaseWidget>(m_Menu.Get()));
        Frame();
    }
    ~SampleDialogNavigationTest() override { g_GameTimeGroup = nullptr; }

    void Frame()
    {
        m_Time.Advance(16);
        m_InputHost.m_Shell.m_LastMessageTime += 16;
        m_Input.Update();
    }
    // Over, press and release at the middle of the window's widget of that id, a frame after each message.
    void Click(const gui::CWindow& window, const char* id)
    {
        const misc::CPtr<gui::CWidget> widget = window.FindChild(IdString(id), true);
        ASSERT_TRUE(widget) << id;
        const core::CVector2 at = widget->GetAbsolutePosition(true);
        const uint32_t point =
            MakeLong(int(at.X + widget->GetSize().X / 2) / 2, int(at.Y + widget->GetSize().Y / 2) / 2);
        for (const auto& [message, buttons] : {std::pair{WM_MOUSEMOVE, 0u}, std::pair{WM_LBUTTONDOWN, MK_LBUTTON},
                                               std::pair{WM_LBUTTONUP, 0u}})
        {
            m_Input.OnWindowMessage(message, buttons, point);
            Frame();
        }
    }

    test::CScopedTimeSystem m_Time;
    test::CFakeInputHost m_InputHost;
    app::CInputManager m_Input{m_InputHost};
    misc::CPtr<game::CMainMenuWindow> m_Menu = new game::CMainMenuWindow();
};

TEST_F(SampleDialogNavigationTest, MoreShowsTheWidgetSamplesCloseReturnsToTheDialogAndOkToTheMenu)
{
    ASSERT_FALSE(m_Menu->GetModal());
    const misc::CPtr<game::CSampleDialog> dialog = new game::CSampleDialog();
    ASSERT_TRUE(g_GuiFactory->LoadWindow(game::CSampleDialog::LayoutId, dialog.Get()));
    m_Menu->CenterWidget(*dialog, *m_Menu);
    m_Menu->ShowModal(dialog);
    Frame();
    ASSERT_TRUE(dialog->FindChild(IdString("more"), true));

    Click(*dialog, "more");
    const misc::CPtr<gui::CWindow> widgets = dialog->GetModal();
    ASSERT_TRUE(widgets) << "More... shows the widget samples";
    EXPECT_TRUE(widgets->FindChild(IdString("crops"), true));
    // Centred on the screen, and inside it.
    const core::CVector2 at = widgets->GetAbsolutePosition(true);
    EXPECT_NEAR(at.X + widgets->GetSize().X / 2, kScreenWidth / 2, 1.0f);
    EXPECT_GE(at.Y, 0.0f);
    EXPECT_LE(at.Y + widgets->GetSize().Y, kScreenHeight);

    Click(*widgets, "close");
    EXPECT_FALSE(dialog->GetModal()) << "Close returns to the dialog";
    EXPECT_EQ(m_Menu->GetModal().Get(), dialog.Get());

    Click(*dialog, "ok");
    EXPECT_FALSE(m_Menu->GetModal()) << "OK returns to the menu";
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

} // namespace
