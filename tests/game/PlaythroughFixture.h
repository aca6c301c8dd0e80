#pragma once

#include "Game/ShopLookups.h"
#include "Game/levels/LevelTable.h"
#include "profiles/ProfileManager.h"

#include "game/Game/HubRecorder.h"
#include "game/GameFolderLevels.h"
#include "game/ScriptedPlayer.h"

#include "support/FreshRandom.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/TestGraphics.h"
#include "support/gui/FakeGuiHost.h"

#include "vx/graphics/Renderer.h"
#include "vx/misc/Ptr.h"
#include "vx/res/PackagesHolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vx::gui
{
class CWindow;
}

namespace game
{
class CGameWindow;
class CMainMenuWindow;
class CProfile;
} // namespace game

namespace game::test
{

struct SPlaythroughSetup
{
    // The application's "debug" setting, which lets the cheats listen.
    bool m_Debug = false;
    // The tutorial and the dialogues of the game's configuration, with every window's hint and bubble.
    bool m_Guidance = false;
    // The player has seen the comics, so the map goes straight to its markers.
    bool m_ComicsShown = false;
};

// The GUI host as the application answers it: the top window ends the modal chain from the root window.
class CModalChainHost : public vx::test::CFakeGuiHost
{
public:
    explicit CModalChainHost(const vx::misc::CPtr<CMainMenuWindow>& root) : m_Root(root) {}

    vx::misc::CPtr<vx::gui::CWindow> GetTopWindow() override;

private:
    const vx::misc::CPtr<CMainMenuWindow>& m_Root; // made after the host, gone before it
};

// A fresh player's game from the main menu, as the application builds it: the packages "main_package",
// "main", "game", "common" and "map" of the built game folder, the game's configuration, type and level
// tables, the screens' openers and the shop's hooks, the sounds silent, a profile folder of its own, drawn on
// headless OpenGL of a quarter of the design's size and played through its input by a scripted player on
// the test's clock. The hub's level and screen events are written down as they come.
class CPlaythroughFixture : public testing::Test
{
protected:
    static constexpr uint32_t kWidth = 683; // the design's 2732 x 1536 at a quarter
    static constexpr uint32_t kHeight = 384;
    static constexpr float kDesignWidth = 2732.0f;
    static constexpr float kDesignHeight = 1536.0f;
    static constexpr int kMinute = 3750; // frames

    explicit CPlaythroughFixture(SPlaythroughSetup setup = {});
    ~CPlaythroughFixture() override;

    // The window at the end of the modal chain from the menu.
    vx::gui::CWindow* Top() const;
    template <typename T> T* TopAs() const { return dynamic_cast<T*>(Top()); }
    // The running level's window; null outside a level.
    CGameWindow* Level() const;

    // The hub's lines so far, oldest first: the event's name, a space, what it carries.
    const std::vector<std::string>& HubLines() const { return m_HubLines; }
    size_t HubCount(const std::string& line) const;
    // Frames until the hub has raised that line `times` times in all, at most maxFrames of them; a failure
    // shows the lines raised.
    ::testing::AssertionResult WaitForHub(const std::string& line, int maxFrames, size_t times = 1);
    // Frames for the effects to run out.
    void Settle(int frames);

    // The menu drawn stretched over the frame, the design's virtual screen, against the golden of that name
    // below tests/golden/game.
    ::testing::AssertionResult MatchesGolden(const char* name);
    // No line of the run so far was an error.
    void ExpectNoErrorLines() const;

    vx::test::CFreshRandom m_Random; // first: everything below may draw
    vx::test::CScopedTimeSystem m_Time;
    vx::test::CLogCapture m_Log;
    vx::test::CRecordingAudioManager m_Audio;
    vx::test::CTestGraphics m_Graphics{vx::platform::gfx::Backend::Headless, kWidth, kHeight};
    CGameFolderLevels m_Folder;
    vx::test::CScopedApplicationInfo m_Info;
    CModalChainHost m_Host{m_Menu};
    vx::res::CPackagesHolder m_Packages;
    CLevelTable m_Levels;
    vx::test::CTempDir m_Data;
    const CShopLookups m_ShopLookups; // before the profiles, whose house items read their pictures
    CProfileManager m_Profiles{vx::CPathString(m_Data.Path().u16string())};
    CProfile* m_Profile = nullptr;
    vx::graphics::CRenderer m_Renderer;
    CScriptedPlayer m_Player{m_Time, kDesignWidth, kDesignHeight, 0.25f, 1};
    std::vector<std::string> m_HubLines;
    CHubRecorder m_Hub{[this](const std::string& line) { m_HubLines.push_back(line); },
                       CHubRecorder::EEvents::LevelAndScreens};
    vx::misc::CPtr<CMainMenuWindow> m_Menu;

private:
    const bool m_Guidance;
};

} // namespace game::test
