#include "MainMenu/MainMenuWindow.h"

#include "Common/UI/GenericDialog.h"
#include "Common/UI/ScreenOpeners.h"
#include "Common/UI/Widget.h"
#include "Misc/Links.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/app/Application.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <string>

namespace game
{
namespace
{

const vx::IdString s_LayoutId("main_menu_window");
const vx::IdString s_MessageLabel("message_label");
const vx::IdString s_MainContainer("main_container");
const vx::IdString s_ExitButton("exit_button");
const vx::IdString s_MoreGamesButton("more_games_button");
const vx::IdString s_SettingsButton("settings_button");
const vx::IdString s_AwardsButton("awards_button");
const vx::IdString s_PlayButton("play_button");
constexpr int32_t s_QuitQuestion = 956;
constexpr int32_t s_DamagedProfileNotice = 34;

void RequestQuit()
{
    if (vx::app::CApplication* application = vx::app::g_Application)
        application->RequestQuit();
}

} // namespace

CMainMenuWindow::CMainMenuWindow()
{
    Setup();
}

void CMainMenuWindow::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(s_LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The main menu's layout '%s' is missing", s_LayoutId.CStr());
    if (const CProfile* profile = CProfileManager::Instance().GetCurrentProfile())
        SetLabelText(s_MessageLabel, std::u16string(profile->GetName().CStr()));
    SpanColumn();
    if (CLinks::Instance().GetMoreGamesLink().empty())
    {
        if (vx::gui::CButtonWidget* moreGames = GetWidget<vx::gui::CButtonWidget>(s_MoreGamesButton))
            moreGames->SetFlags(FlagHidden | FlagDisabled);
    }
    CWindow::Setup();
}

void CMainMenuWindow::SpanColumn()
{
    vx::gui::CWidget* column = GetWidget<vx::gui::CWidget>(s_MainContainer);
    if (!column)
        return;
    if (const LayoutBoxPtr box = column->GetLayoutBox())
        box->m_MinSize.X = std::max(box->m_MinSize.X, GetSize().X);
    ArrangeWholeBox(*column);
    column->SetPosition(0.0f, column->GetPosition().Y);
}

void CMainMenuWindow::Dismiss()
{
    const vx::misc::CPtr<CGenericDialog> question = CGenericDialog::Create(CGenericDialog::ModeYesNo);
    question->SetMessage(s_QuitQuestion).SetOnAccept(RequestQuit);
    ShowModal(question);
}

void CMainMenuWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    if (sender->GetId().Equals(s_ExitButton))
        Dismiss();
    else if (sender->GetId().Equals(s_MoreGamesButton))
        CLinks::Instance().OpenMoreGames();
    else if (sender->GetId().Equals(s_SettingsButton))
        CScreenOpeners::Open(CScreenOpeners::EScreen::Options, *this, 0);
    else if (sender->GetId().Equals(s_PlayButton))
        CScreenOpeners::Open(CScreenOpeners::EScreen::Map, *this, 0);
    else if (sender->GetId().Equals(s_AwardsButton))
        CScreenOpeners::Open(CScreenOpeners::EScreen::Awards, *this, 0);
}

void CMainMenuWindow::OnUpdate()
{
    CWindow::OnUpdate();
    if (!m_DamageNoticeDue)
        return;
    m_DamageNoticeDue = false;
    if (!CProfileManager::Instance().m_ProfileDamaged)
        return;
    const vx::misc::CPtr<CGenericDialog> notice = CGenericDialog::Create(CGenericDialog::ModeOk);
    notice->SetMessage(s_DamagedProfileNotice)
        .SetOnAccept([] { CProfileManager::Instance().m_ProfileDamaged = false; });
    ShowModal(notice);
}

} // namespace game
