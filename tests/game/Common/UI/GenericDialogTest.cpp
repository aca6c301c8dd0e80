/*
 * Drives the generic dialog over a parent window and checks which callback it calls, at what
 * moment, and what state it leaves behind. The fixture points g_GuiFactory at its own factory
 * holding an inline layout, Open shows a dialog as the parent's modal with counting callbacks, and
 * Run steps the parent frame by frame. A table of modes and inputs covers the ways of closing. The
 * other tests cover the button sets, the message, the debug reload, a layout without parts, and a
 * callback that drops its own dialog.
 */
#include "Common/UI/DarkWidget.h"
#include "Common/UI/GenericDialog.h"

#include "UiFixture.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ScopedStrings.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;
using DialogPtr = vx::misc::CPtr<CGenericDialog>;

// The dialog's layout as the game's Gui has it, offered inline: the four buttons overlap in pairs, and one
// more clickable button that is none of them.
const char* const s_Layout = R"(<GUI>
    <window id="generic_dialog_without_title" width="800" height="400">
        <label_widget id="message_label" x="50" y="40" width="700" height="160" abs_pos="true"/>
        <button_widget id="ok_button" x="100" y="260" width="200" height="80" abs_pos="true"/>
        <button_widget id="cancel_button" x="500" y="260" width="200" height="80" abs_pos="true"/>
        <button_widget id="yes_button" x="100" y="260" width="200" height="80" abs_pos="true"/>
        <button_widget id="no_button" x="500" y="260" width="200" height="80" abs_pos="true"/>
        <button_widget id="help_button" x="740" y="10" width="50" height="50" abs_pos="true"/>
    </window>
</GUI>)";

// A generic dialog over a game window of 1600 x 1000.
class GenericDialog : public CUiFixture
{
protected:
    GenericDialog()
    {
        // The size fixes where a centred dialog of 800 x 400 must lie: (1600 - 800) / 2 = 400 and
        // (1000 - 400) / 2 = 300, the position the tests expect.
        const vx::test::CGuiXml parent(R"(<window id="parent" width="1600" height="1000"/>)");
        m_Parent->LoadFromXml(parent.Element(), parent.Templates());
        // CGenericDialog::Create is given only a mode, so the layout reaches it through this
        // global. It has to be set before a dialog is created.
        g_GuiFactory = &m_Factory;
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Factory, "gui", s_Layout, "<GUITemplates/>"), vx::res::ResOk);
    }
    // The members are destroyed after this body, so the global is cleared while the factory it
    // points at still exists.
    ~GenericDialog() override { g_GuiFactory = nullptr; }

    // A dialog of the mode over the parent, which counts its callbacks.
    DialogPtr Open(int mode)
    {
        // The callbacks capture the fixture and are set before the dialog is shown, so even the
        // earliest input finds them in place.
        const DialogPtr dialog = CGenericDialog::Create(mode);
        dialog->SetOnAccept([this] { ++m_Accepted; }).SetOnDecline([this] { ++m_Declined; });
        m_Parent->ShowModal(dialog);
        return dialog;
    }

    // Frames of 10 ms for that long.
    void Run(int ms)
    {
        // Only the parent is stepped; the dialog gets its updates as the parent's modal.
        for (int t = 0; t < ms; t += 10)
            Frame(*m_Parent, 10);
    }

    int16_t ParentDimness() const { return m_Parent->m_DarkWidget->m_DarkColor.a; }

    vx::test::CResourceManagerScope m_Manager;
    vx::test::CFakeGuiHost m_Host;
    vx::gui::CGuiFactory m_Factory;
    vx::test::CScopedStrings m_Strings{{{956, u"Leave the farm?"}}};
    // Declared after the manager, host, factory and strings, so the window is released before they
    // are.
    vx::misc::CPtr<CWindow> m_Parent = new CWindow();
    int m_Accepted = 0;
    int m_Declined = 0;
};

// The ways to reach the dialog. The plain button names and OtherButton press a button directly,
// ClickOk goes through the parent's mouse handling, and Enter and Escape through its key handling.
// EnterBeforeUpdate is sent to the dialog itself before a frame has run.
enum class Input
{
    Ok,
    Cancel,
    Yes,
    No,
    ClickOk,
    EnterBeforeUpdate,
    Enter,
    Escape,
    OtherButton,
    DismissAndDisable,
};

// One row of the table: a dialog of m_Mode gets m_Input and must end with exactly these callback
// counts. Both counts are 0 where the dialog closes without telling anyone.
struct SInputCase
{
    int m_Mode;
    Input m_Input;
    int m_Accepted;
    int m_Declined;
    bool m_WithEffect; // closes with the hide effect, else leaves at once
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing row, so it has
// to stay in the namespace of SInputCase.
void PrintTo(const SInputCase& c, std::ostream* out)
{
    *out << "mode " << c.m_Mode << " input " << static_cast<int>(c.m_Input);
}

class GenericDialogInput : public GenericDialog, public testing::WithParamInterface<SInputCase>
{
protected:
    void Press(CGenericDialog& dialog, const char* id)
    {
        // The id must belong to a button the dialog's mode has kept, since the result is used
        // unchecked.
        dialog.GetWidget<vx::gui::CButtonWidget>(vx::IdString(id))->Press();
    }

    void Give(CGenericDialog& dialog, Input input)
    {
        switch (input)
        {
        case Input::Ok: return Press(dialog, "ok_button");
        case Input::Cancel: return Press(dialog, "cancel_button");
        case Input::Yes: return Press(dialog, "yes_button");
        case Input::No: return Press(dialog, "no_button");
        case Input::OtherButton: return Press(dialog, "help_button");
        case Input::ClickOk:
        {
            const auto* ok = dialog.GetWidget<vx::gui::CButtonWidget>(vx::IdString("ok_button"));
            const vx::core::CVector2 at = ok->GetAbsolutePosition(true);
            // Ten units in from the corner lies well inside a button of 200 x 80.
            const vx::core::CPoint point{static_cast<int>(at.X) + 10, static_cast<int>(at.Y) + 10};
            m_Parent->OnMouseDown(point, 0, 0, false);
            m_Parent->OnMouseUp(point, 0, 0, false);
            return;
        }
        // The test sends EnterBeforeUpdate itself and does not come here with it.
        case Input::EnterBeforeUpdate:
        case Input::Enter: m_Parent->OnKeyDown(vx::gui::KeyReturn, 0, 0, false); return;
        case Input::Escape: m_Parent->OnKeyDown(vx::gui::KeyEscape, 0, 0, false); return;
        case Input::DismissAndDisable: dialog.DismissAndDisable(nullptr); return;
        }
    }
};

// Checks each row in three stages: the state on opening, one frame after the input, and 700 ms
// later. The callback counts must still be 0 at the second stage and final at the third, which
// pins the call to the end of the closing.
TEST_P(GenericDialogInput, CallsTheButtonsCallbackOnlyOnceTheDialogHasGoneAndLeavesTheParentUndimmed)
{
    const SInputCase& c = GetParam();
    const DialogPtr dialog = Open(c.m_Mode);
    // No frame has run yet, so the parent is dimmed fully as soon as the dialog is shown.
    EXPECT_EQ(ParentDimness(), CWindow::DimAlpha);
    if (c.m_Input == Input::EnterBeforeUpdate)
    {
        // Straight to the dialog: its parent lets no key through while it appears.
        EXPECT_TRUE(dialog->OnKeyDown(vx::gui::KeyReturn, 0, 0, false));
    }
    else
    {
        Run(700); // the appear effect
        // While it appears the dialog is disabled and the parent holds keys back, so an input
        // given too early would test nothing.
        ASSERT_FALSE(dialog->m_Flags & CBaseWidget::FlagDisabled);
        Give(*dialog, c.m_Input);
    }

    // A single frame tells the two ways of closing apart: without the effect the modal has already
    // gone, with it the dialog is still there but disabled.
    Run(10);
    EXPECT_EQ(m_Accepted + m_Declined, 0) << "no callback while the dialog closes";
    EXPECT_EQ(m_Parent->GetModal().Get() != nullptr, c.m_WithEffect);
    if (c.m_WithEffect)
    {
        EXPECT_TRUE(dialog->m_Flags & CBaseWidget::FlagDisabled) << "no input while it closes";
    }
    // Outlasts the hide effect. The rows that closed at once wait as well, so that a late callback
    // would be noticed.
    Run(700);
    EXPECT_EQ(m_Accepted, c.m_Accepted);
    EXPECT_EQ(m_Declined, c.m_Declined);
    EXPECT_EQ(m_Parent->GetModal().Get(), nullptr);
    // The test's own reference keeps the dialog alive, so it can still be asked for its parent
    // after it has left.
    EXPECT_EQ(dialog->GetParentWindow(), nullptr);
    EXPECT_EQ(ParentDimness(), 0);
}

// The row {ModeYesNo, No, 0, 1, true} reads: pressing No plays the hide effect, then declines once
// and accepts never. Only the Escape rows leave at once, and they call nothing. A button outside
// the set closes with the effect but calls nothing either.
INSTANTIATE_TEST_SUITE_P(
    ModesAndInputs, GenericDialogInput,
    testing::Values(SInputCase{CGenericDialog::ModeOk, Input::Ok, 1, 0, true},
                    SInputCase{CGenericDialog::ModeOk, Input::ClickOk, 1, 0, true},
                    SInputCase{CGenericDialog::ModeOk, Input::EnterBeforeUpdate, 1, 0, true},
                    SInputCase{CGenericDialog::ModeOk, Input::Enter, 1, 0, true},
                    SInputCase{CGenericDialog::ModeOk, Input::Escape, 0, 0, false},
                    SInputCase{CGenericDialog::ModeOk, Input::OtherButton, 0, 0, true},
                    SInputCase{CGenericDialog::ModeOk, Input::DismissAndDisable, 0, 0, true},
                    SInputCase{CGenericDialog::ModeOkCancel, Input::Ok, 1, 0, true},
                    SInputCase{CGenericDialog::ModeOkCancel, Input::Cancel, 0, 1, true},
                    SInputCase{CGenericDialog::ModeOkCancel, Input::Enter, 1, 0, true},
                    SInputCase{CGenericDialog::ModeOkCancel, Input::Escape, 0, 0, false},
                    SInputCase{CGenericDialog::ModeYesNo, Input::Yes, 1, 0, true},
                    SInputCase{CGenericDialog::ModeYesNo, Input::No, 0, 1, true},
                    // OK is no button of the set, before the first update as after it.
                    SInputCase{CGenericDialog::ModeYesNo, Input::EnterBeforeUpdate, 0, 0, true},
                    SInputCase{CGenericDialog::ModeYesNo, Input::Enter, 0, 0, true},
                    SInputCase{CGenericDialog::ModeYesNo, Input::Escape, 0, 0, false},
                    SInputCase{CGenericDialog::ModeYesNo, Input::OtherButton, 0, 0, true},
                    SInputCase{CGenericDialog::ModeYesNo, Input::DismissAndDisable, 0, 0, true}));

TEST_F(GenericDialog, EachModeKeepsItsButtonsAndALoneOkIsCentred)
{
    struct SCase
    {
        int m_Mode;
        // In the order in which the loop below asks for the ids, since the two vectors are
        // compared element by element.
        std::vector<std::string> m_Kept;
    };
    // 7 is no valid mode: it must log the failed check once and give the same lone OK as ModeOk.
    const SCase cases[] = {{CGenericDialog::ModeOk, {"ok_button"}},
                           {CGenericDialog::ModeOkCancel, {"ok_button", "cancel_button"}},
                           {CGenericDialog::ModeYesNo, {"yes_button", "no_button"}},
                           {7, {"ok_button"}}};
    for (const SCase& c : cases)
    {
        // A new capture for each case, so the count is not carried over from the case before.
        vx::test::CLogCapture log;
        const DialogPtr dialog = Open(c.m_Mode);
        EXPECT_EQ(log.CountContaining("mode >= 0"), c.m_Mode == 7 ? 1u : 0u) << c.m_Mode;
        Run(10);
        std::vector<std::string> kept;
        for (const char* id : {"ok_button", "cancel_button", "yes_button", "no_button"})
        {
            if (dialog->FindChild(vx::IdString(id), true))
                kept.emplace_back(id);
        }
        EXPECT_EQ(kept, c.m_Kept) << c.m_Mode;
        for (size_t i = 0; i < CGenericDialog::ButtonCount; ++i)
        {
            const vx::gui::CButtonWidget* button = dialog->m_Buttons[i];
            // An empty slot passes as false == false; a filled one must hold a button that is
            // still a child of this dialog.
            EXPECT_EQ(button != nullptr && button->m_Parent == dialog.Get(), button != nullptr) << i;
        }
        const vx::gui::CButtonWidget* ok = dialog->m_Buttons[CGenericDialog::ButtonOk];
        if (c.m_Kept.front() == "ok_button")
        {
            // A lone OK moves to (800 - 200) / 2 = 300; next to Cancel it keeps the 100 of the
            // layout.
            EXPECT_EQ(ok->GetPosition().X, c.m_Kept.size() == 1 ? 300.0f : 100.0f) << c.m_Mode;
        }
        // Centred on the parent.
        EXPECT_EQ(dialog->GetPosition(), (vx::core::CVector2{400.0f, 300.0f})) << c.m_Mode;
        // Ends this round, so the next mode opens over a parent without a modal.
        m_Parent->CloseModal();
    }
}

TEST_F(GenericDialog, TheMessageComesFromTheStringTableAndStringZeroEmptiesIt)
{
    const DialogPtr dialog = CGenericDialog::Create(CGenericDialog::ModeYesNo);
    // The setter returns the dialog itself, which lets calls be chained.
    EXPECT_EQ(&dialog->SetMessage(956), dialog.Get());
    EXPECT_EQ(dialog->m_Message->GetText(), u"Leave the farm?");
    dialog->SetMessage(0);
    EXPECT_EQ(dialog->m_Message->GetText(), u"");
}

// The developer's layout reload builds the open dialog again as it was: its message, its buttons in place.
TEST_F(GenericDialog, WithDebuggingGReloadsItWithItsMessageAndALoneOkStillCentred)
{
    // G reloads only with the debug setting, so this has to live as long as the test.
    const vx::test::CScopedApplicationInfo info("<settings debug=\"1\"/>");
    struct SCase
    {
        int m_Mode;
        const char* m_Accept;
        float m_AcceptX;
    };
    // The layout puts OK at 100, so 300 after the reload shows that the centring was done again,
    // not just the loading.
    const SCase cases[] = {{CGenericDialog::ModeOk, "ok_button", 300.0f},
                           {CGenericDialog::ModeYesNo, "yes_button", 100.0f}};
    for (const SCase& c : cases)
    {
        // Both cases share the fixture, and the count is compared with 1 in each.
        m_Accepted = 0;
        const DialogPtr dialog = Open(c.m_Mode);
        dialog->SetMessage(956);
        Run(700);
        // Holding the old label keeps its address in use; once freed, the new label could get the
        // same address and the comparison would fail by chance.
        const vx::misc::CPtr<CBaseWidget> oldMessage = dialog->m_Message;

        EXPECT_TRUE(m_Parent->OnKeyDown('G', 0, 0, false));
        Run(10);
        ASSERT_NE(dialog->m_Message, nullptr) << c.m_Mode;
        EXPECT_NE(dialog->m_Message, oldMessage.Get()) << "built again";
        EXPECT_EQ(dialog->m_Message->GetText(), u"Leave the farm?") << c.m_Mode;
        // Looked up again by id, because the reload has replaced the buttons as well as the label.
        vx::gui::CButtonWidget* accept = dialog->GetWidget<vx::gui::CButtonWidget>(vx::IdString(c.m_Accept));
        ASSERT_NE(accept, nullptr) << c.m_Mode;
        EXPECT_EQ(accept->GetPosition().X, c.m_AcceptX) << c.m_Mode;
        EXPECT_EQ(dialog->GetPosition(), (vx::core::CVector2{400.0f, 300.0f})) << c.m_Mode;

        accept->Press();
        Run(700);
        EXPECT_EQ(m_Accepted, 1) << "its buttons still answer";
        EXPECT_EQ(m_Parent->GetModal().Get(), nullptr) << c.m_Mode;
    }
}

TEST_F(GenericDialog, WithoutItsLayoutItLogsAndStillClosesWithoutACallback)
{
    const char* const cases[] = {
        "<GUI/>", // the shared empty group
        R"(<GUI><window id="generic_dialog_without_title" width="400" height="200"/></GUI>)", // no parts
    };
    for (const char* gui : cases)
    {
        vx::gui::CGuiFactory factory;
        // Takes the place of the fixture's factory for one round and is put back before the local
        // one goes out of scope.
        g_GuiFactory = &factory;
        ASSERT_EQ(vx::test::OfferGuiAsset(factory, "gui", gui, "<GUITemplates/>"), vx::res::ResOk);
        vx::test::CLogCapture log;
        const DialogPtr dialog = Open(CGenericDialog::ModeOkCancel);
        EXPECT_GE(log.Lines().size(), 1u) << gui;
        EXPECT_EQ(dialog->m_Message, nullptr);
        // There is no label to write to, so this must pass without effect.
        dialog->SetMessage(956);
        Run(700);
        // Enter is still taken although there is no OK button, and it closes the dialog, so a
        // broken layout does not leave the player stuck.
        EXPECT_TRUE(m_Parent->OnKeyDown(vx::gui::KeyReturn, 0, 0, false));
        Run(700);
        EXPECT_EQ(m_Parent->GetModal().Get(), nullptr) << gui;
        EXPECT_EQ(m_Accepted, 0);
        g_GuiFactory = &m_Factory;
    }
}

// The inner block ends the test's own reference, which leaves the parent's modal as the last one.
// CloseModal then releases the dialog while its callback is running.
TEST_F(GenericDialog, ACallbackThatDropsTheDialogRunsToItsEnd)
{
    bool ran = false;
    {
        const DialogPtr dialog = CGenericDialog::Create(CGenericDialog::ModeOk);
        // The captured string lives inside the callback object. Reading it after CloseModal shows
        // that the callable outlives the dialog that was calling it.
        dialog->SetOnAccept(
            [this, &ran, captured = std::string("held by the callback")]
            {
                m_Parent->CloseModal(); // the parent held the dialog's last reference
                ran = captured == "held by the callback";
            });
        m_Parent->ShowModal(dialog);
    }
    Run(700);
    m_Parent->OnKeyDown(vx::gui::KeyReturn, 0, 0, false);
    Run(700);
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_Parent->GetModal().Get(), nullptr);
}

} // namespace
} // namespace game::test
