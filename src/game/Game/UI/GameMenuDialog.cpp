/*
 * Runs the menu over a level and leads each button to what it opens or leaves. The level window is
 * looked up through CGameWindow::Instance at each use rather than kept, so each path copes with
 * there being none. The ways out sit in a table that pairs a button's id with a CGameWindow
 * method, and Confirm calls that method only after a Yes.
 */
#include "Game/UI/GameMenuDialog.h"

#include "Common/UI/GenericDialog.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/HelpWindow.h"
#include "Game/UI/OptionsDialog.h"

#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <array>

namespace game
{
namespace
{

const vx::IdString s_ContinueId("continue");
const vx::IdString s_CloseId("close");
const vx::IdString s_HelpId("help");
const vx::IdString s_SettingsId("settings");

// A way out is a button and the level window's method it runs. One more entry in WaysOut is enough
// for OnEvent to handle a new button.
struct SWayOut
{
    vx::IdString m_Button;
    void (CGameWindow::*m_Leave)();
};

const std::array<SWayOut, 3>& WaysOut()
{
    // A local static is built on the first call and kept, so it does not depend on the order in
    // which globals are built.
    static const std::array<SWayOut, 3> s_WaysOut = {{
        {vx::IdString("map"), &CGameWindow::LeaveToMap},
        {vx::IdString("restart"), &CGameWindow::Restart},
        {vx::IdString("main_menu"), &CGameWindow::LeaveToMainMenu},
    }};
    return s_WaysOut;
}

} // namespace

const vx::IdString CGameMenuDialog::LayoutId("game_menu_dialog");

void CGameMenuDialog::Show()
{
    CGameWindow* level = CGameWindow::Instance();
    if (!level)
    {
        VX_LOG("game", vx::misc::LogError, "The in-game menu needs a level window to open over");
        return;
    }
    level->ShowModal(vx::misc::CPtr<vx::gui::CWindow>(new CGameMenuDialog()));
}

CGameMenuDialog::CGameMenuDialog()
{
    Setup();
}

void CGameMenuDialog::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The in-game menu's layout '%s' is missing", LayoutId.CStr());
    // Without a level window the menu stays where the layout placed it.
    if (const CGameWindow* level = CGameWindow::Instance())
        CenterWidget(*this, *level);
}

void CGameMenuDialog::Open()
{
    CWindow::Open();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CGameMenuDialog::Dismiss()
{
    // The callback is empty, as nothing has to follow the hide effect.
    CloseWithEffect(FinishedCallback{});
}

void CGameMenuDialog::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    const vx::core::CSettingsKey id = sender->GetId();
    if (id.Equals(s_ContinueId) || id.Equals(s_CloseId))
    {
        Dismiss();
        return;
    }
    // The first match ends the search. An id that is not in the table falls through to help and
    // settings, and any other press does nothing.
    for (const SWayOut& way : WaysOut())
    {
        if (id.Equals(way.m_Button))
        {
            Confirm(way.m_Leave);
            return;
        }
    }
    if (id.Equals(s_HelpId))
    {
        // The level window lets go of the menu when the help takes its place: held until this returns.
        const vx::misc::CPtr<CGameMenuDialog> self(this);
        SetFlags(FlagDetached);
        if (CGameWindow* level = CGameWindow::Instance())
            CHelpWindow::Show(*level);
    }
    else if (id.Equals(s_SettingsId))
        COptionsDialog::Show(*this, true);
}

void CGameMenuDialog::Confirm(void (CGameWindow::*leave)())
{
    const vx::misc::CPtr<CGenericDialog> question = CGenericDialog::Create(CGenericDialog::ModeYesNo);
    // The handler captures the method pointer and not the menu, and looks the level window up when
    // Yes is pressed, so it needs neither to be the one seen here.
    question->SetMessage(LeaveQuestion).SetOnAccept([leave] {
        if (CGameWindow* level = CGameWindow::Instance())
            (level->*leave)();
        if (g_AudioManager)
            g_AudioManager->PauseAll(false);
    });
    ShowModal(question);
}

} // namespace game
