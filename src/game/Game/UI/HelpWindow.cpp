/*
 * Shows a two-page help window and hands over to a new in-game menu when it is left. Button
 * presses arrive in OnEvent and are told apart by the sender's id; "ok" and Dismiss both end in
 * Leave. The page index and the state of the two turning buttons must change together: each page
 * turn first restores the button that the old page had switched off, then switches off the one
 * that would lead past the new page.
 */
#include "Game/UI/HelpWindow.h"

#include "Game/UI/GameMenuDialog.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <array>

namespace game
{
namespace
{

const std::array<vx::IdString, CHelpWindow::NUM_PAGES> s_Pages = {vx::IdString("page_01"),
                                                                  vx::IdString("page_02")};
const vx::IdString s_NextId("next");
const vx::IdString s_BackId("back");
const vx::IdString s_OkId("ok");

} // namespace

const vx::IdString CHelpWindow::LayoutId("help_window");

void CHelpWindow::Show(vx::gui::CWindow& parent)
{
    const vx::misc::CPtr<CHelpWindow> help = new CHelpWindow();
    // Half of the leftover width goes on each side: a parent 1000 wide and a help window 600 wide
    // give X = 200. The size comes from the layout, which the constructor has loaded by now.
    help->SetPosition((parent.GetSize().X - help->GetSize().X) * 0.5f, help->GetPosition().Y);
    parent.ShowModal(help);
}

CHelpWindow::CHelpWindow()
{
    Setup();
}

void CHelpWindow::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The help window's layout '%s' is missing", LayoutId.CStr());
    m_CurrentPage = 0;
    HideWidget(s_Pages[1]);
    SetButtonShown(s_BackId, false);
}

void CHelpWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    const vx::core::CSettingsKey id = sender->GetId();
    if (id.Equals(s_OkId))
        Leave();
    else if (id.Equals(s_NextId))
        ShowNextPage();
    else if (id.Equals(s_BackId))
        ShowPreviousPage();
}

void CHelpWindow::Dismiss()
{
    Leave();
}

void CHelpWindow::Leave()
{
    // The level window lets go of the help when the new menu takes its place: held until this returns.
    const vx::misc::CPtr<CHelpWindow> self(this);
    SetFlags(FlagDetached);
    CGameMenuDialog::Show();
}

void CHelpWindow::ShowNextPage()
{
    // Past the last page there is no page to show.
    const bool hasNext = m_CurrentPage < NUM_PAGES - 1;
    VX_ASSERT_MSG(hasNext, u"m_CurrentPage < NUM_PAGES");
    if (!hasNext)
        return;
    // Tested before the turn, while the index still names the page being left. With two pages, a
    // turn from 0 shows "back", moves to 1 and then hides "next".
    if (m_CurrentPage == 0)
        SetButtonShown(s_BackId, true);
    TurnTo(m_CurrentPage + 1);
    if (m_CurrentPage == NUM_PAGES - 1)
        SetButtonShown(s_NextId, false);
}

void CHelpWindow::ShowPreviousPage()
{
    const bool hasPrevious = m_CurrentPage > 0;
    VX_ASSERT_MSG(hasPrevious, u"m_CurrentPage > 0");
    if (!hasPrevious)
        return;
    if (m_CurrentPage == NUM_PAGES - 1)
        SetButtonShown(s_NextId, true);
    TurnTo(m_CurrentPage - 1);
    if (m_CurrentPage == 0)
        SetButtonShown(s_BackId, false);
}

void CHelpWindow::TurnTo(int page)
{
    // The index must still be the old one here, or the old page would stay visible.
    HideWidget(s_Pages[static_cast<size_t>(m_CurrentPage)]);
    m_CurrentPage = page;
    ShowWidget(s_Pages[static_cast<size_t>(m_CurrentPage)]);
}

void CHelpWindow::SetButtonShown(const vx::IdString& id, bool shown)
{
    if (shown)
        ShowWidget(id);
    else
        HideWidget(id);
    // Hiding is paired with disabling, so a button that is out of sight is also out of action.
    if (vx::gui::CButtonWidget* button = GetWidget<vx::gui::CButtonWidget>(id))
        button->SetDisabled(!shown);
}

} // namespace game
