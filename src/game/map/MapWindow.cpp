#include "map/MapWindow.h"

#include "Common/UI/ScreenOpeners.h"
#include "Core/GameEvents.h"
#include "Core/MapEvents.h"
#include "Game/GameTypes.h"
#include "Misc/GameScreen.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/misc/Log.h"
#include "vx/misc/Ptr.h"

#include <algorithm>

namespace game
{

void CMapWindow::LoadAndOpen(vx::gui::CWindow& menu)
{
    menu.ShowModal(vx::misc::CPtr<vx::gui::CWindow>(new CMapWindow()));
}

CMapWindow::CMapWindow()
{
    m_Fullscreen = true;
    m_DarkenParent = false;
    const vx::core::CVector2 screen = CGameScreen::GetScreenSize();
    SetSize(screen.X, screen.Y);
    CWindow::Setup();
}

void CMapWindow::OnUpdate()
{
    CWindow::OnUpdate();
    if (!m_FirstUpdateDone)
    {
        m_FirstUpdateDone = true;
        StartLevel(FirstLevelToPlay());
    }
    else if (m_RestartLevel != 0)
    {
        const int level = m_RestartLevel;
        m_RestartLevel = 0;
        StartLevel(level);
    }
    else if (!GetModal())
        Dismiss();
}

int CMapWindow::FirstLevelToPlay()
{
    const CProfile* profile = CProfileManager::Instance().GetCurrentProfile();
    const int count = std::max(CGameTypes::Instance().GetLevelCount(), 1);
    if (!profile)
        return 1;
    for (int level = 1; level <= count; ++level)
    {
        if (!profile->GetLevelInfo(level).m_Complete)
            return level;
    }
    return count;
}

void CMapWindow::StartLevel(int levelNumber)
{
    VX_LOG("game", vx::misc::LogInfo, "Map: level %d starts", levelNumber);
    CGameEvents::Instance().GetMapEvents().LevelChosen.Raise(levelNumber);
    if (CProfile* profile = CProfileManager::Instance().GetCurrentProfile())
        profile->SetLastLevel(levelNumber);
    CScreenOpeners::Open(CScreenOpeners::EScreen::Level, *this, levelNumber);
}

void CMapWindow::OnLevelFinished(int levelNumber)
{
    CGameEvents::Instance().GetMapEvents().LevelFinished.Raise(levelNumber);
}

void CMapWindow::RequestRestart(int levelNumber)
{
    m_RestartLevel = levelNumber;
}

void CMapWindow::CloseToMainMenu()
{
    Dismiss();
}

} // namespace game
