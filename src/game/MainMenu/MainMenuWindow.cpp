#include "MainMenu/MainMenuWindow.h"

#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/gui/GuiFactory.h"
#include "vx/misc/Log.h"

#include <string>

namespace game
{
namespace
{

const vx::IdString s_LayoutId("main_menu_window");
const vx::IdString s_MessageLabel("message_label");

} // namespace

CMainMenuWindow::CMainMenuWindow()
{
    Setup();
}

void CMainMenuWindow::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(s_LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The main menu's layout '%s' is missing", s_LayoutId.CStr());
    CWindow::Setup();
}

void CMainMenuWindow::Open()
{
    CWindow::Open();
    if (const CProfile* profile = CProfileManager::Instance().GetCurrentProfile())
        SetLabelText(s_MessageLabel, std::u16string(profile->GetName().CStr()));
}

} // namespace game
