/*
 * Checks which button events make the sample dialog close, and that closing waits for the next
 * update of the window showing it. Each case builds a bare window, the dialog and one button by
 * hand, without a layout, so the button's id and the event are all that differ.
 */
#include "MainMenu/SampleDialog.h"

#include "support/ScopedTimeSystem.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/PushBehaviour.h"

#include <gtest/gtest.h>

#include <string_view>

namespace
{

using namespace vx;

struct SEventCase
{
    const char* m_Name;
    const char* m_Sender;
    std::string_view m_Event;
    bool m_Closes;
};

// GoogleTest finds this through the namespace of SEventCase and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const SEventCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class SampleDialogEventTest : public testing::TestWithParam<SEventCase>
{
};

// The dialog shown modally by a window, with one button of the case's id: the button raises the case's
// event, then the window updates once.
TEST_P(SampleDialogEventTest, OnlyThePressOfOkClosesTheDialogAtTheNextUpdate)
{
    const SEventCase& c = GetParam();
    // Declared first, so it is there before the widgets and destroyed after them.
    test::CScopedTimeSystem time;
    const misc::CPtr<gui::CWindow> screen = new gui::CWindow();
    const misc::CPtr<game::CSampleDialog> dialog = new game::CSampleDialog();
    const misc::CPtr<gui::CButtonWidget> button = new gui::CButtonWidget();
    button->m_Id = core::InternKey(IdString(c.m_Sender));
    dialog->AddChild(button);
    screen->ShowModal(dialog);

    // A press goes through the button's own Press; the other events are raised directly.
    if (c.m_Event == gui::CPushBehaviour::EventPressed)
        button->Press();
    else
        button->RaiseEvent(c.m_Event);
    EXPECT_EQ(screen->GetModal().Get(), dialog.Get()) << "still shown until the update";
    screen->Update();

    EXPECT_EQ(screen->GetModal() == nullptr, c.m_Closes);
    EXPECT_EQ(dialog->GetParentWindow() == nullptr, c.m_Closes);
}

// "okay" begins with "ok" but must not close the dialog, so the whole id has to match. The lambda
// turns m_Name into the test's suffix, which must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, SampleDialogEventTest,
    testing::Values(SEventCase{"ok_pressed", "ok", gui::CPushBehaviour::EventPressed, true},
                    SEventCase{"ok_overed", "ok", gui::CPushBehaviour::EventOvered, false},
                    SEventCase{"ok_lost_over", "ok", gui::CPushBehaviour::EventLostOver, false},
                    SEventCase{"other_pressed", "okay", gui::CPushBehaviour::EventPressed, false},
                    // Without a GUI factory there are no widget samples to show: nothing happens.
                    SEventCase{"more_pressed", "more", gui::CPushBehaviour::EventPressed, false}),
    [](const auto& info) { return std::string(info.param.m_Name); });

} // namespace
