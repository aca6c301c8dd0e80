#pragma once

#include "Common/UI/LevelHost.h"
#include "Common/UI/Window.h"
#include "Game/UI/GameWindow.h"
#include "Game/levels/LevelInfo.h"

#include "../../Common/UI/UiFixture.h"
#include "../GameLevelSources.h"
#include "game/profiles/ScopedPlayer.h"

#include "support/FakeInputHost.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/ScopedStrings.h"

#include "vx/app/InputManager.h"
#include "vx/gui/GuiFactory.h"

#include <string>
#include <vector>

namespace game::test
{

// The window a level window is shown over, noting how the level was left.
class CRecordingLevelHost final : public CWindow, public ILevelHost
{
public:
    void OnLevelFinished(int levelNumber) override { m_Calls.push_back("finished " + std::to_string(levelNumber)); }
    void RequestRestart(int levelNumber) override { m_Calls.push_back("restart " + std::to_string(levelNumber)); }
    void CloseToMainMenu() override { m_Calls.push_back("main menu"); }

    std::vector<std::string> m_Calls;
};

// Level 1 of a small farm in its level window over a recording host, with the main package's layouts, the
// engine's and the game's widget kinds, the player "Player", a recording audio manager and string 65, on a
// screen 2732 wide and the test's clock.
class CLevelMenuFixture : public CUiFixture
{
protected:
    CLevelMenuFixture();
    ~CLevelMenuFixture() override;

    // Frames of 10 ms of the host for that long: the dialogs' effects run out.
    void Run(int ms);
    // The level window's modal window as a T; null when there is none or another.
    template <typename T> T* LevelModal() const { return dynamic_cast<T*>(m_Window->GetModal().Get()); }
    // Presses the window's button of that id, holding nothing of the window meanwhile.
    static void Press(const CWindow& window, const char* id);
    // Over, press and release at the middle of the window's button of that id through the input manager,
    // as the player clicks, a 10 ms step of the input manager after each message.
    void Click(const CWindow& window, const char* id);

    vx::test::CLogCapture m_Log;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    vx::test::CResourceManagerScope m_Resources;
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    vx::test::CScopedStrings m_Strings{{{65, u"leave?"}}};
    const CScopedPlayer m_Player;
    CGameLevelSources m_Sources{m_Time.Time(), R"(
        <image id="meadow" guid="M1" image_id="farm_meadow" offset="1366 768" size="2732 1536"/>)"};
    CLevelInfo m_Level;
    vx::misc::CPtr<CRecordingLevelHost> m_LevelHost = new CRecordingLevelHost();
    vx::misc::CPtr<CGameWindow> m_Window;
    vx::test::CFakeInputHost m_InputHost;
    vx::app::CInputManager m_Input{m_InputHost};
};

} // namespace game::test
