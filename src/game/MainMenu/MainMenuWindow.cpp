/*
 * Builds the main menu from its layout and, for the first menu of a run, covers it with the logo
 * sequence. As long as m_Branch is set, the base opening, the damaged-profile notice and all keys
 * but Escape are held back. OnUpdate notices the end of the sequence, and FinishBranch then
 * rewinds the background, lets the branch go and opens the window. From there button presses come
 * in through OnEvent and lead to other screens, the link or the quit question.
 */
#include "MainMenu/MainMenuWindow.h"

#include "Common/UI/GenericDialog.h"
#include "Common/UI/ScreenOpeners.h"
#include "Common/UI/Widget.h"
#include "MainMenu/Branch.h"
#include "MainMenu/SampleDialog.h"
#include "Misc/GameResources.h"
#include "Misc/Links.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/anim/ImageObject.h"
#include "vx/app/Application.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/graphics/Texture.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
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
const vx::IdString s_BackId("back");
const vx::IdString s_LogoObject("logo copy 1");
const vx::IdString s_ExitButton("exit_button");
const vx::IdString s_MoreGamesButton("more_games_button");
constexpr std::string_view s_UpdateProfileInfo = "update_profile_info";
constexpr int32_t s_QuitQuestion = 956;
constexpr int32_t s_DamagedProfileNotice = 34;

// The buttons that open another screen over the menu, with no argument.
struct SScreenButton
{
    vx::IdString m_Id;
    CScreenOpeners::EScreen m_Screen;
};
// OnEvent walks this table, so another screen of this sort needs only a row here.
const SScreenButton s_ScreenButtons[] = {
    {vx::IdString("play_button"), CScreenOpeners::EScreen::Map},
    {vx::IdString("settings_button"), CScreenOpeners::EScreen::Options},
    {vx::IdString("awards_button"), CScreenOpeners::EScreen::Awards},
    {vx::IdString("profiles"), CScreenOpeners::EScreen::Profiles},
};

void RequestQuit()
{
    if (vx::app::CApplication* application = vx::app::g_Application)
        application->RequestQuit();
}

} // namespace

// Shared by all menus of the process: the first one built clears it, and later ones come up
// without logos.
bool CMainMenuWindow::s_FirstMenu = true;

CMainMenuWindow::CMainMenuWindow() : m_Logo(LoadLocalizedImage(u"logo"))
{
    // ShowLogo, called from Setup, needs m_Logo, which the initialiser has loaded by now. The
    // layout also gives the menu its size before the branch is attached and takes that size over.
    Setup();
    if (!s_FirstMenu)
        return;
    s_FirstMenu = false;
    m_Branch = new CBranch();
    // Above every other child of the menu.
    m_Branch->SetLayer(UINT32_MAX);
    AddChild(vx::misc::CPtr<vx::gui::CWidget>(m_Branch.Get()));
    // Setup ran while there was no branch and so set the background going; it is stopped again
    // until FinishBranch.
    SetBackRunning(false);
}

CMainMenuWindow::~CMainMenuWindow()
{
    // The background clip's logo object borrows the texture.
    if (m_Logo)
        if (auto* logo = FindLogoObject())
            logo->SetTexture(nullptr);
}

void CMainMenuWindow::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(s_LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The main menu's layout '%s' is missing", s_LayoutId.CStr());
    // This and the steps below look up widgets of the layout, so they come after the load. If it
    // failed they find nothing and change nothing.
    ShowPlayerName();
    SetBackRunning(!m_Branch);
    SpanColumn();
    if (CLinks::Instance().GetMoreGamesLink().empty())
    {
        if (vx::gui::CButtonWidget* moreGames = GetWidget<vx::gui::CButtonWidget>(s_MoreGamesButton))
            moreGames->SetFlags(FlagHidden | FlagDisabled);
    }
    ShowLogo();
    CWindow::Setup();
}

// Runs at setup and again on "update_profile_info". Without a current profile the label keeps its
// text.
void CMainMenuWindow::ShowPlayerName()
{
    if (const CProfile* profile = CProfileManager::Instance().GetCurrentProfile())
        SetLabelText(s_MessageLabel, std::u16string(profile->GetName().CStr()));
}

void CMainMenuWindow::ShowLogo()
{
    // Without a logo of its own the language keeps the one the clip shows.
    if (!m_Logo)
        return;
    if (auto* logo = FindLogoObject())
        logo->SetTexture(m_Logo.get());
    else
        VX_LOG("game", vx::misc::LogWarning, "The main menu's background has no image object '%s'; the logo is not shown",
               s_LogoObject.CStr());
}

// Null when the widget is absent or no clip widget, or when the object is absent or no image
// object; callers test for it.
vx::anim::CImageObject* CMainMenuWindow::FindLogoObject() const
{
    const vx::misc::CPtr<vx::gui::CWidget> back = FindDescendant(s_BackId);
    const auto* clip = dynamic_cast<const vx::gui::CClipWidget*>(back.Get());
    return clip ? dynamic_cast<vx::anim::CImageObject*>(clip->m_Clip.FindObject(s_LogoObject)) : nullptr;
}

void CMainMenuWindow::SetBackRunning(bool running)
{
    if (auto* back = GetWidget<vx::gui::CClipWidget>(s_BackId))
    {
        if (running)
            back->ClearFlags(FlagDisabled);
        else
            back->SetFlags(FlagDisabled);
    }
}

void CMainMenuWindow::SpanColumn()
{
    vx::gui::CWidget* column = GetWidget<vx::gui::CWidget>(s_MainContainer);
    if (!column)
        return;
    // Only ever widens: on a menu 1024 wide a minimum of 600 becomes 1024, while one of 1200
    // stays.
    if (const LayoutBoxPtr box = column->GetLayoutBox())
        box->m_MinSize.X = std::max(box->m_MinSize.X, GetSize().X);
    ArrangeWholeBox(*column);
    // Set after the arranging, so the column starts at the left edge wherever that put it; its
    // height on the screen is kept.
    column->SetPosition(0.0f, column->GetPosition().Y);
}

// Held back under the logos; FinishBranch makes up for it by calling the base opening itself.
void CMainMenuWindow::Open()
{
    if (!m_Branch)
        CWindow::Open();
}

// Under the logos a request to leave drops one logo; after them it asks first, and only a yes
// quits.
void CMainMenuWindow::Dismiss()
{
    if (m_Branch)
    {
        m_Branch->Skip();
        return;
    }
    const vx::misc::CPtr<CGenericDialog> question = CGenericDialog::Create(CGenericDialog::ModeYesNo);
    question->SetMessage(s_QuitQuestion).SetOnAccept(RequestQuit);
    ShowModal(question);
}

bool CMainMenuWindow::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    // While the logos run only Escape counts; a layout reload would drop them.
    if (m_Branch && key != vx::gui::KeyEscape)
        return false;
    // An open modal window keeps the key from acting, so welcome dialogs do not pile up.
    if (key == WelcomeKey && vx::fs::CApplicationInfo::Instance().GetDebug() != 0 && !GetModal())
    {
        ShowWelcomeDialog();
        return true;
    }
    return CWindow::OnKeyDown(key, modifiers, keyData, listener);
}

void CMainMenuWindow::ShowWelcomeDialog()
{
    const vx::misc::CPtr<CSampleDialog> dialog = new CSampleDialog();
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(CSampleDialog::LayoutId, dialog.Get()))
    {
        VX_LOG("game", vx::misc::LogError, "The welcome dialog's layout '%s' is missing",
               CSampleDialog::LayoutId.CStr());
        return;
    }
    // The dialog has no parent before ShowModal, so the menu is passed as the area to centre on.
    CenterWidget(*dialog, *this);
    ShowModal(vx::misc::CPtr<vx::gui::CWindow>(dialog.Get()));
}

void CMainMenuWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name == vx::gui::CPushBehaviour::EventPressed && sender)
    {
        // Held in a local, so the comparisons after a handler has run do not read the sender
        // again.
        const vx::core::CSettingsKey id = sender->GetId();
        if (id.Equals(s_ExitButton))
            Dismiss();
        else if (id.Equals(s_MoreGamesButton))
            CLinks::Instance().OpenMoreGames();
        // The loop has no early exit, but the ids in the table differ, so one press opens one
        // screen at most.
        for (const SScreenButton& button : s_ScreenButtons)
        {
            if (id.Equals(button.m_Id))
                CScreenOpeners::Open(button.m_Screen, *this, 0);
        }
    }
    if (name == s_UpdateProfileInfo)
        ShowPlayerName();
}

void CMainMenuWindow::FinishBranch()
{
    // The background's clocks ran on under the logos: it starts from its beginning as the menu opens.
    if (auto* back = GetWidget<vx::gui::CClipWidget>(s_BackId))
        back->m_Clip.SetTime(0);
    // Follows the rewind, so the background does not run on from its old time first.
    SetBackRunning(true);
    // Clearing m_Branch gives up the menu's own reference only; the flag marks the widget for the
    // child list. A branch that has another parent by now is left unmarked.
    if (m_Branch->m_Parent == this)
        m_Branch->SetFlags(FlagDetached);
    m_Branch = nullptr;
    CWindow::Open();
}

void CMainMenuWindow::OnUpdate()
{
    // Tested before the base update, so the menu opens in the same update that finds the logos
    // finished.
    if (m_Branch && m_Branch->IsFinished())
        FinishBranch();
    CWindow::OnUpdate();
    if (m_Branch || !m_DamageNoticeDue)
        return;
    // Cleared before the damage is looked at, so each menu checks once, in its first update
    // without logos.
    m_DamageNoticeDue = false;
    if (!CProfileManager::Instance().m_ProfileDamaged)
        return;
    // The damage flag is cleared only on accept; until then it stays set for a later menu to find.
    const vx::misc::CPtr<CGenericDialog> notice = CGenericDialog::Create(CGenericDialog::ModeOk);
    notice->SetMessage(s_DamagedProfileNotice)
        .SetOnAccept([] { CProfileManager::Instance().m_ProfileDamaged = false; });
    ShowModal(notice);
}

} // namespace game
