#include "Common/UI/ScreenOpeners.h"
#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/UI/EndLevelDialog.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/StartLevelDialog.h"
#include "Game/houses/House.h"
#include "Game/levels/LevelGoal.h"
#include "Game/levels/LevelTable.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"
#include "GameWidgetKinds.h"
#include "MainMenu/MainMenuWindow.h"
#include "Misc/GameResources.h"
#include "Misc/GameTimeGroup.h"
#include "Misc/Links.h"
#include "SceneObjectKinds.h"
#include "map/MapMissionObject.h"
#include "map/MapView.h"
#include "map/MapWindow.h"
#include "map/StartLevelWindow.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "../../Common/UI/UiFixture.h"
#include "../FarmHarness.h"
#include "game/GameFolderLevels.h"
#include "game/ScriptedPlayer.h"

#include "support/GoldenImage.h"
#include "support/StretchedCapture.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/TestGraphics.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/TestCursorHost.h"

#include "qe/actions/Action.h"
#include "qe/objects/ImageObject.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/res/PackagesHolder.h"

#include "FarmLevelGoldenFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

constexpr uint32_t kWidth = 683; // the design's 2732 x 1536 at a quarter
constexpr uint32_t kHeight = 384;
constexpr float kDesignWidth = 2732.0f;
constexpr float kDesignHeight = 1536.0f;
constexpr int kMinute = 3750; // frames

const CLevelTable* s_Levels = nullptr;

// A fresh player's game from the main menu, as the application builds it: the packages "main_package",
// "main", "game", "common" and "map" of the built game folder, the game's configuration, type and level tables, the screens'
// openers, the sounds silent, a profile folder of its own, drawn on headless OpenGL of a quarter of the
// design's size and played through its input by a scripted player on the test's clock.
class LevelPlaythrough : public testing::Test
{
protected:
    LevelPlaythrough()
    {
        SkipClockStart(m_Time);
        g_GameTimeGroup = m_Time.Time().CreateGroup("game");
        qe::actions::ActionsGroup(m_Time.Time());
        vx::gui::RegisterEngineWidgets();
        RegisterGameWidgets();
        RegisterSceneObjects();
        vx::test::TestCursors();
        m_Info.Merge(
            vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main" / "config" / "config.xml"));
        m_Host.m_ScreenSize = {kDesignWidth, kDesignHeight};
        // The map's and the level's packages stand loaded, so their loading dialogs give way at once.
        m_Packages.SetPackages("main_package main game common map");
        m_Packages.WaitForPackages();
        m_Folder.Factory().LoadLevels();
        LoadGameFolderTables(m_Levels);
        vx::graphics::CParticleRandom::Instance().Reset();
        m_Profile = m_Profiles.AddProfile(CProfile::Name(u"Player"));
        m_Profiles.SetCurrentProfile(m_Profile);
        m_Profile->SetComicsShown(true); // the map goes straight to its markers
        m_Profiles.SaveProfile(m_Profile);
        s_Levels = &m_Levels;
        CScreenOpeners::Install(CScreenOpeners::EScreen::Level,
                                [](vx::gui::CWindow& parent, int level) {
                                    CGameWindow::Open(const_cast<CLevelTable*>(s_Levels)->Get(level), parent);
                                });
        CScreenOpeners::Install(CScreenOpeners::EScreen::Map,
                                [](vx::gui::CWindow& parent, int) { CMapWindow::LoadAndOpen(parent); });
        // Read once a run, here from the test's working folder, which has no "link.xml".
        CLinks::Instance();
        m_Log.Clear();
        m_Menu = new CMainMenuWindow();
        m_Player.SetRoot(vx::misc::CPtr<vx::gui::CBaseWidget>(m_Menu.Get()));
        m_Player.Frame();
    }
    ~LevelPlaythrough() override
    {
        m_Player.SetRoot(nullptr);
        m_Menu = nullptr;
        CScreenOpeners::Install(CScreenOpeners::EScreen::Level, nullptr);
        CScreenOpeners::Install(CScreenOpeners::EScreen::Map, nullptr);
        s_Levels = nullptr;
        CGameTypes::Instance().SetLevels(nullptr);
        CFarmHarness::ResetTables();
        m_Packages.ReleasePackages();
        g_GameTimeGroup = nullptr;
    }

    // The window over the map over the menu; null while there is none.
    vx::gui::CWindow* Top() const
    {
        vx::gui::CWindow* top = m_Menu.Get();
        while (top->GetModal())
            top = top->GetModal().Get();
        return top;
    }
    CGameWindow* Level() const { return CGameWindow::Instance(); }

    // The menu drawn stretched over the frame, the design's virtual screen.
    std::vector<uint8_t> Capture()
    {
        return vx::test::CaptureStretched(m_Renderer, *m_Menu, m_Graphics, kDesignWidth, kDesignHeight);
    }
    ::testing::AssertionResult MatchesGolden(const char* name)
    {
        vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
        return vx::test::MatchesGolden(std::string("game/") + name, Capture(), kWidth, kHeight,
                                       gl.GetGlRenderer(), gl.GetGlVersion());
    }

    vx::test::CScopedTimeSystem m_Time;
    vx::test::CLogCapture m_Log;
    vx::test::CRecordingAudioManager m_Audio;
    vx::test::CTestGraphics m_Graphics{vx::platform::gfx::Backend::Headless, kWidth, kHeight};
    CGameFolderLevels m_Folder;
    vx::test::CScopedApplicationInfo m_Info{"<settings debug=\"0\"/>"};
    vx::test::CFakeGuiHost m_Host;
    vx::res::CPackagesHolder m_Packages;
    CLevelTable m_Levels;
    vx::test::CTempDir m_Data;
    CProfileManager m_Profiles{vx::CPathString(m_Data.Path().u16string())};
    CProfile* m_Profile = nullptr;
    vx::graphics::CRenderer m_Renderer;
    CScriptedPlayer m_Player{m_Time, kDesignWidth, kDesignHeight, 0.25f, 1};
    vx::misc::CPtr<CMainMenuWindow> m_Menu;
};

TEST_F(LevelPlaythrough, AFreshPlayerWinsLevelOneWithGoldFromTheMapAndTheProfileKeepsTheResult)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    const CLevelInfo& level = m_Levels.Get(1);

    // (1) Play: the loading dialog, then the map; its first marker opens the start-level window, whose
    // "play" opens level 1's start dialog over its window.
    ASSERT_TRUE(m_Player.Click(*m_Menu, "play_button"));
    ASSERT_TRUE(m_Player.WaitFor([&] { return dynamic_cast<CMapWindow*>(Top()) != nullptr; }, kMinute))
        << "the loading dialog gives way: ";
    auto* map = static_cast<CMapWindow*>(Top());
    m_Player.WaitFor([] { return false; }, 10); // the markers join the scene
    const CMapMissionObject* first = map->GetMapView().GetMarker(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), CMapMissionObject::StateOpen);
    const vx::core::CVector2 place = first->GetPosition();
    m_Player.ClickAt(map->GetMapView().SceneToScreen(place.X, place.Y));
    ASSERT_TRUE(m_Player.WaitFor([&] { return dynamic_cast<CStartLevelWindow*>(Top()) != nullptr; }, kMinute))
        << "the marker opens its start-level window";
    m_Player.WaitFor([] { return false; }, 40); // its show effect
    ASSERT_TRUE(m_Player.Click(*Top(), "play"));
    EXPECT_TRUE(m_Player.WaitFor([&] { return Level() != nullptr; }, kMinute)) << "its play opens the level";
    ASSERT_TRUE(
        m_Player.WaitFor([&] { return dynamic_cast<CStartLevelDialog*>(Top()) != nullptr; }, kMinute));
    m_Player.WaitFor([] { return false; }, 40); // its show effect
    EXPECT_TRUE(MatchesGolden("playthrough_start"));

    // (2) Its button slides the HUD in; play begins once the depot has landed.
    ASSERT_TRUE(m_Player.Click(*Top(), "play_button"));
    CLevelView& view = Level()->GetLevelView();
    ASSERT_TRUE(m_Player.WaitFor([&] { return view.IsStarted(); }, kMinute));
    EXPECT_TRUE(m_Player.WaitFor([&] { return view.Objects().GetAnimals().size() == 2; }, kMinute));
    EXPECT_TRUE(MatchesGolden("level_hud"));

    // (3) Two chickens bought, then the first egg gathered.
    ASSERT_TRUE(m_Player.Click(*Level(), "buy_chicken_button"));
    ASSERT_TRUE(m_Player.Click(*Level(), "buy_chicken_button"));
    EXPECT_EQ(view.GetCoinsCount(), 50);
    ASSERT_TRUE(m_Player.WaitFor([&] { return !view.Objects().GetGroundProducts().empty(); }, kMinute));
    m_Player.WaitFor([] { return false; }, 30); // the egg settles
    EXPECT_TRUE(MatchesGolden("playthrough_egg"));
    const CProduct* egg = *view.Objects().GetGroundProducts().begin();
    ASSERT_NE(egg->GetImage(), nullptr);
    const vx::core::CVector2 at = egg->GetImage()->GetPosition();
    m_Player.ClickAt(view.SceneToScreen(at.X, at.Y));

    // (4) Every goal met: the end dialog shows gold.
    ASSERT_TRUE(m_Player.WaitFor([&] { return dynamic_cast<CEndLevelDialog*>(Top()) != nullptr; }, kMinute))
        << "goals: "
        << [&]
    {
        std::string text;
        for (const CLevelGoal& goal : view.GetGoals().Get())
            text += std::to_string(goal.m_Type) + "=" + std::to_string(goal.m_Value) +
                    (goal.m_Done ? " done; " : "; ");
        return text;
    }();
    const int seconds = view.GetClock().GetSeconds();
    const int coins = view.GetCoinsCount();
    EXPECT_LE(seconds, level.GetGoldTime());
    m_Player.WaitFor([] { return false; }, 120); // its clips
    EXPECT_TRUE(MatchesGolden("playthrough_end"));

    // (5) Its button: back on the map, level 1 with its gold medal, level 2 open.
    ASSERT_TRUE(m_Player.Click(*Top(), "continue_button"));
    EXPECT_TRUE(m_Player.WaitFor([&] { return Top() == map; }, kMinute));
    EXPECT_EQ(CGameWindow::Instance(), nullptr);
    ASSERT_EQ(m_Menu->GetModal().Get(), map);
    EXPECT_EQ(map->GetMapView().GetMarker(1)->GetState(), CMapMissionObject::StateCompleted);
    ASSERT_NE(map->GetMapView().GetMarker(2), nullptr);
    EXPECT_EQ(map->GetMapView().GetMarker(2)->GetState(), CMapMissionObject::StateOpen);

    // The profile file read back.
    CProfileManager reloaded{vx::CPathString(m_Data.Path().u16string())};
    reloaded.LoadProfiles();
    ASSERT_EQ(reloaded.GetProfileCount(), 1u);
    CProfile& player = *reloaded.GetProfile(0);
    const CLevelState record = player.GetLevelInfo(1);
    EXPECT_TRUE(record.m_Complete);
    EXPECT_EQ(record.m_Prize, 2);
    EXPECT_EQ(record.m_BestTime, seconds);
    EXPECT_EQ(record.m_Tokens, 1);
    EXPECT_EQ(player.GetShop().GetMoney().GetStars(), level.GetGoldPrize());
    EXPECT_EQ(player.GetShop().GetMoney().GetTokens(), 1);
    EXPECT_EQ(player.GetShop().GetCoins(), 2 * coins);
    EXPECT_FALSE(reloaded.m_ProfileDamaged);
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
