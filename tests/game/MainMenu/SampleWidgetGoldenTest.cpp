#include "MainMenu/SampleDialog.h"

#include "Common/UI/ToolTips/SimpleToolTipWidget.h"

#include "game/GamePackFixture.h"

#include "support/FakeInputHost.h"
#include "support/LogCapture.h"
#include "support/ScopedTimeSystem.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/TestCursorHost.h"

#include "vx/app/InputManager.h"
#include "vx/app/WindowMessages.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/ComboBoxWidget.h"
#include "vx/gui/DragBoxWidget.h"
#include "vx/gui/EditWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ListWidget.h"
#include "vx/gui/SliderWidget.h"
#include "vx/gui/TabWidget.h"
#include "vx/gui/gestures/DragGestureRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string_view>

namespace
{

using namespace vx;
using namespace vx::platform::win32;

// The middle of a widget on the virtual screen.
core::CPoint MiddleOf(const gui::CWidget& widget)
{
    const core::CVector2 at = widget.GetAbsolutePosition(true);
    return {static_cast<int>(at.X + widget.m_Size.X / 2), static_cast<int>(at.Y + widget.m_Size.Y / 2)};
}

// A window message at a point of a window whose pixels are virtual-screen units.
void Send(app::CInputManager& input, uint32_t message, const core::CPoint& at)
{
    input.OnWindowMessage(message, 0, MakeLong(at.m_X, at.m_Y));
}

void Click(app::CInputManager& input, const core::CPoint& at)
{
    for (const uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
        Send(input, message, at);
}

// One widget alone on a virtual screen of the fixture's size, one virtual unit a pixel, under a manual time
// system and a GUI host of that size.
class SampleWidgetGoldenTest : public game::test::CGamePackFixture
{
protected:
    SampleWidgetGoldenTest(uint32_t width, uint32_t height) : CGamePackFixture("en", width, height)
    {
        m_Host.m_ScreenSize = {float(width), float(height)};
    }

    // Draws the widget as the whole frame and compares the frame with the golden image.
    void ExpectDrawnAsGolden(gui::CBaseWidget& root, const char* golden)
    {
        EXPECT_TRUE(DrawsAsGolden(root, m_Host.m_ScreenSize.X, m_Host.m_ScreenSize.Y, golden));
    }

    test::CScopedTimeSystem m_FrameTime;
    test::CFakeGuiHost m_Host;
};

constexpr uint32_t kDialogWidth = 1600;
constexpr uint32_t kDialogHeight = 560;

// The welcome dialog alone.
class SampleDialogGoldenTest : public SampleWidgetGoldenTest
{
protected:
    SampleDialogGoldenTest() : SampleWidgetGoldenTest(kDialogWidth, kDialogHeight) {}
};

TEST_F(SampleDialogGoldenTest, TheWheatsToolTipShowsAfterHalfASecondOfRest)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const misc::CPtr<gui::CWindow> dialog = new game::CSampleDialog();
    ASSERT_TRUE(m_Gui.LoadWindow(game::CSampleDialog::LayoutId, dialog.Get()));
    dialog->SetPosition(std::trunc((float(kDialogWidth) - dialog->m_Size.X) / 2), 40);
    m_Host.m_TopWindow = dialog;

    const misc::CPtr<gui::CWidget> wheat = dialog->FindChild(IdString("wheat"), true);
    ASSERT_TRUE(wheat);
    const core::CPoint rest{int(wheat->GetPosition().X + 64), int(wheat->GetPosition().Y + 64)};
    // Rest is timed from frame stamps, which start at 0 and only then count.
    m_FrameTime.Advance(16);
    m_FrameTime.Advance(16);
    dialog->OnMouseMove(rest, 0, false);
    dialog->OnMouseMove(rest, 0, true);
    m_FrameTime.Advance(500);
    dialog->Update();
    ASSERT_TRUE(dialog->GetToolTipLabel()->m_Flags & gui::CBaseWidget::FlagHidden) << "not before the rest";
    m_FrameTime.Advance(1);
    dialog->Update();
    ASSERT_EQ(dialog->GetToolTipLabel()->m_Flags, 0u);
    EXPECT_EQ(dialog->GetToolTipLabel()->GetText(), m_Strings->ExpandReferences("$9003"));
    dialog->Update(); // the tool-tip's plate follows its text

    ExpectDrawnAsGolden(*dialog, "gui/sample_dialog");
}

// A player's input through the input manager, the dialog its root: the check box ticked, a name typed,
// the slider dragged to its right end and OK held down, each look faded in.
TEST_F(SampleDialogGoldenTest, InputReachesEveryControlThroughTheInputManager)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    static_cast<void>(test::TestCursors());
    const misc::CPtr<gui::CWindow> dialog = new game::CSampleDialog();
    ASSERT_TRUE(m_Gui.LoadWindow(game::CSampleDialog::LayoutId, dialog.Get()));
    dialog->SetPosition(std::trunc((float(kDialogWidth) - dialog->m_Size.X) / 2), 40);
    m_Host.m_TopWindow = dialog;
    test::CFakeInputHost host;
    app::CInputManager input{host};
    input.SetRootWidget(dialog);
    input.Update();
    const auto find = [&](const char* id) { return dialog->FindChild(IdString(id), true); };
    const misc::CPtr<gui::CWidget> music = find("music");
    const misc::CPtr<gui::CWidget> name = find("name");
    const misc::CPtr<gui::CWidget> volume = find("volume");
    const misc::CPtr<gui::CWidget> ok = find("ok");
    ASSERT_TRUE(music && name && volume && ok);

    Click(input, MiddleOf(*music));
    Click(input, MiddleOf(*name));
    for (const char16_t c : std::u16string_view(u"Mia"))
        input.OnWindowMessage(WM_CHAR, c, 1);
    const auto& slider = dynamic_cast<const gui::CSliderWidget&>(*volume);
    const core::CPoint thumb = MiddleOf(*slider.GetThumb());
    const core::CVector2 sliderAt = volume->GetAbsolutePosition(true);
    const core::CPoint end = {static_cast<int>(sliderAt.X + volume->m_Size.X) - 1, thumb.m_Y};
    Send(input, WM_MOUSEMOVE, thumb);
    Send(input, WM_LBUTTONDOWN, thumb);
    Send(input, WM_MOUSEMOVE, end);
    Send(input, WM_LBUTTONUP, end);
    Send(input, WM_MOUSEMOVE, MiddleOf(*ok));
    Send(input, WM_LBUTTONDOWN, MiddleOf(*ok));
    // The tick's and the button's fades run their course.
    m_FrameTime.Advance(200);
    input.Update();

    EXPECT_TRUE(dynamic_cast<const gui::CCheckboxWidget&>(*music).IsChecked());
    EXPECT_EQ(dynamic_cast<const gui::CEditWidget&>(*name).GetText(), u"Mia");
    EXPECT_EQ(slider.GetValue(), 1.0f);
    EXPECT_EQ(dynamic_cast<const gui::CButtonWidget&>(*ok).GetState(), gui::CButtonWidget::StatePressed);
    EXPECT_FALSE(dialog->m_Flags & gui::CBaseWidget::FlagDetached) << "OK is still held";

    ExpectDrawnAsGolden(*dialog, "gui/sample_dialog_pressed");
}

constexpr uint32_t kToolTipWidth = 800;
constexpr uint32_t kToolTipHeight = 300;

class SampleToolTipGoldenTest : public SampleWidgetGoldenTest
{
protected:
    SampleToolTipGoldenTest() : SampleWidgetGoldenTest(kToolTipWidth, kToolTipHeight) {}
};

TEST_F(SampleToolTipGoldenTest, ATipAtTheRightEdgeOpensToTheLeftMirrored)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const misc::CPtr<gui::CWidget> screen = new gui::CWidget();
    screen->SetSize(float(kToolTipWidth), float(kToolTipHeight));
    const misc::CPtr<game::CSimpleToolTipWidget> tip = new game::CSimpleToolTipWidget();
    tip->SetText(u"$9003");
    screen->AddChild(tip);
    tip->ShowAt(760.0f, 200.0f);
    tip->Show(true);
    ASSERT_LT(tip->GetPosition().X, 760.0f - 300.0f) << "opened to the left";

    ExpectDrawnAsGolden(*screen, "game/tooltip_flipped");
}

// The widget samples as a dialog over a 2000 x 1300 screen drawn at half scale, driven through the input
// manager's messages and its drag recognizer on the scoped clock, one 16 ms frame after each message.
class SampleWidgetsGoldenTest : public SampleWidgetGoldenTest
{
protected:
    static constexpr float kScreenWidth = 2000.0f;
    static constexpr float kScreenHeight = 1300.0f;

    SampleWidgetsGoldenTest() : SampleWidgetGoldenTest(uint32_t(kScreenWidth) / 2, uint32_t(kScreenHeight) / 2)
    {
        m_Host.m_ScreenSize = {kScreenWidth, kScreenHeight};
        test::TestCursors(); // buttons set the pointer's look
        m_InputHost.SetMapping(int(kScreenWidth) / 2, int(kScreenHeight) / 2, 0, 0, 0.5f, 0.5f);
        m_Input.GetGestureRecognizers().Add(std::make_shared<gui::gestures::CDragGestureRecognizer>(), nullptr);
        m_Screen->SetSize(kScreenWidth, kScreenHeight);
        m_Input.SetRootWidget(misc::CPtr<gui::CBaseWidget>(m_Screen.Get()));
        m_Input.Update();
        g_ShadersFactory = &m_Shaders; // the render control's mask is drawn by a built-in shader
    }
    ~SampleWidgetsGoldenTest() override
    {
        m_Shaders.ReleaseAll();
        g_ShadersFactory = nullptr;
    }

    void Frame()
    {
        m_FrameTime.Advance(16);
        m_InputHost.m_Shell.m_LastMessageTime += 16;
        m_Input.Update();
    }
    // A message at a point of the screen, in client pixels.
    void Message(uint32_t message, uint32_t wParam, const core::CVector2& at)
    {
        m_Input.OnWindowMessage(message, wParam, MakeLong(int(at.X / 2), int(at.Y / 2)));
        Frame();
    }
    void Click(const core::CVector2& at)
    {
        Message(WM_MOUSEMOVE, 0, at);
        Message(WM_LBUTTONDOWN, MK_LBUTTON, at);
        Message(WM_LBUTTONUP, 0, at);
    }
    // The middle of a widget on the screen.
    static core::CVector2 Middle(const gui::CWidget& widget)
    {
        const core::CVector2 at = widget.GetAbsolutePosition(true);
        return {at.X + widget.GetSize().X / 2, at.Y + widget.GetSize().Y / 2};
    }

    graphics::CShadersFactory m_Shaders;
    test::CFakeInputHost m_InputHost;
    app::CInputManager m_Input{m_InputHost};
    misc::CPtr<gui::CWindow> m_Screen = new gui::CWindow();
};

TEST_F(SampleWidgetsGoldenTest, APickedCropAnOpenComboTheSecondTabAndASettledStrip)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const misc::CPtr<gui::CWindow> window = new gui::CWindow();
    ASSERT_TRUE(m_Gui.LoadWindow(IdString("sample_widgets"), window.Get()));
    window->SetPosition(std::trunc((kScreenWidth - window->m_Size.X) / 2), 30);
    m_Screen->ShowModal(window);
    const auto find = [&](const char* id) { return window->FindChild(IdString(id), true); };
    auto* const crops = dynamic_cast<gui::CListWidget*>(find("crops").Get());
    auto* const seasons = dynamic_cast<gui::CComboBoxWidget*>(find("seasons").Get());
    auto* const tabs = dynamic_cast<gui::CTabWidget*>(find("farm_tabs").Get());
    auto* const strip = dynamic_cast<gui::CDragBoxWidget*>(find("animal_strip").Get());
    ASSERT_TRUE(crops && seasons && tabs && strip);
    ASSERT_EQ(crops->GetLineCount(), 5);
    ASSERT_EQ(tabs->m_Tabs.size(), 2u);
    Frame();

    // The third crop.
    const core::CVector2 list = crops->GetAbsolutePosition(true);
    const gui::CLabelWidget& potatoes = *crops->m_Lines[2];
    Click({list.X + potatoes.GetPosition().X + 40, list.Y + potatoes.GetPosition().Y + potatoes.GetSize().Y / 2});
    EXPECT_EQ(crops->m_SelectedLine, 2);

    Click(Middle(*tabs->m_Tabs[1].m_Button));
    EXPECT_EQ(tabs->m_Selected, 1);

    // The strip dragged two icons to the left settles with its third icon at the box's start.
    const core::CVector2 box = strip->GetAbsolutePosition(true);
    const float y = box.Y + strip->GetSize().Y / 2;
    Message(WM_MOUSEMOVE, 0, {box.X + 280, y});
    Message(WM_LBUTTONDOWN, MK_LBUTTON, {box.X + 280, y});
    for (float x = 260; x >= 80; x -= 20)
        Message(WM_MOUSEMOVE, MK_LBUTTON, {box.X + x, y});
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    Message(WM_LBUTTONUP, 0, {box.X + 80, y});
    for (int frame = 0; frame < 400 && strip->GetDragState() != gui::CDragBoxWidget::DragStateIdle; ++frame)
        Frame();
    ASSERT_EQ(strip->GetDragState(), gui::CDragBoxWidget::DragStateIdle);
    EXPECT_FLOAT_EQ(strip->m_Children.at(0)->GetPosition().X, -200.0f);

    // Pressed on its field, the combo box opens its list.
    Click(Middle(*seasons->m_Label));
    EXPECT_TRUE(seasons->IsListOpen());
    EXPECT_EQ(window->GetPosition().Y, 30.0f) << "the dialog stays where it was";
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;

    ExpectDrawnAsGolden(*m_Screen, "gui/sample_widgets");
}

} // namespace
