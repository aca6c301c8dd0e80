// The main menu's first frame from a cold resource manager (see ColdScreen.h): the menu of the player
// "Player" built from the main package's Gui under the game's configuration and opened in the game folder,
// the sounds silent, drawn once.
#include "ColdScreen.h"
#include "Common/UI/GameWidgetKinds.h"
#include "MainMenu/MainMenuWindow.h"
#include "profiles/ProfileManager.h"

#include "support/PrivateDataHome.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/TestCursorHost.h"

#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using namespace vx;

// The Gui factory sees the packages load; the menu is the top window of a virtual screen of the frame's
// source size.
class CColdMainMenu final : public bench::IColdScreen
{
public:
    CColdMainMenu()
    {
        g_GuiFactory = &m_Gui;
        m_Host.m_ScreenSize = {float(bench::kColdSourceWidth), float(bench::kColdSourceHeight)};
    }

    void Build() override
    {
        m_Menu = new game::CMainMenuWindow();
        m_Host.m_TopWindow = m_Menu;
        m_Menu->Open();
    }
    void Draw(graphics::CRenderer& renderer) override { m_Menu->Draw(renderer); }
    void Drop() override
    {
        m_Host.m_TopWindow = nullptr;
        m_Menu = nullptr;
    }

private:
    gui::CGuiFactory m_Gui;
    test::CFakeGuiHost m_Host;
    misc::CPtr<game::CMainMenuWindow> m_Menu;
};

// The game's configuration file without its XML declaration: the buttons' tween effects.
std::string Configuration()
{
    const std::string body = test::ReadTextFile(VX_DATA_SOURCE "/main/config/config.xml");
    return body.substr(body.find("?>") + 2);
}

void BM_MainMenuFirstFrame(benchmark::State& state)
{
    test::UsePrivateDataHome();
    const test::CScopedWorkingDirectory gameFolder(VX_GAME_DIR);
    const test::CRecordingAudioManager audio;
    // A current profile applies its cursor choice. Made before any graphics factory, the cursors have no
    // pictures (their loads assert once here); the frame draws no cursor anyway.
    test::TestCursors();
    test::CScopedApplicationInfo info("<settings debug=\"0\"/>");
    info.Merge(Configuration());
    gui::RegisterEngineWidgets();
    game::RegisterGameWidgets();
    game::CProfileManager& profiles = game::CProfileManager::Instance();
    profiles.SetCurrentProfile(profiles.AddProfile(game::CProfile::Name(u"Player")));
    bench::MeasureColdFirstFrame(state, [] { return std::make_unique<CColdMainMenu>(); });
    profiles.ClearProfiles();
}

BENCHMARK(BM_MainMenuFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
