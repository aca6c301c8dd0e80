#include "Game/UI/GameWindow.h"

#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/UI/EndLevelDialog.h"
#include "Game/UI/StartLevelDialog.h"
#include "Game/houses/House.h"
#include "Game/levels/LevelTable.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"
#include "GameWidgetKinds.h"
#include "Misc/GameResources.h"
#include "Misc/GameTimeGroup.h"
#include "SceneObjectKinds.h"

#include "../../Common/UI/UiFixture.h"
#include "../FarmHarness.h"
#include "game/GameFolderLevels.h"
#include "game/profiles/ScopedPlayer.h"

#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"
#include "support/TestGraphics.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"

#include "qe/actions/Action.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Random.h"
#include "vx/res/PackagesHolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game::test
{
namespace
{

constexpr uint32_t kWidth = 683; // the level's 2732 x 1536 at a quarter
constexpr uint32_t kHeight = 384;
constexpr float kDesignWidth = 2732.0f;
constexpr float kDesignHeight = 1536.0f;

// Level 1 of the built game folder in its game window, as the game sets it up: the packages "main_package",
// "main" and "game" loaded, the game's configuration, the type tables and the level table, the player
// "Player", the sounds silent, the game's widget and scene object kinds, drawn on headless OpenGL on a clock
// of the test's own.
class FarmLevelGolden : public testing::Test
{
protected:
    FarmLevelGolden()
    {
        SkipClockStart(m_Time);
        g_GameTimeGroup = m_Time.Time().CreateGroup("game");
        qe::actions::ActionsGroup(m_Time.Time());
        vx::gui::RegisterEngineWidgets();
        RegisterGameWidgets();
        RegisterSceneObjects();
        m_Info.Merge(
            vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main" / "config" / "config.xml"));
        m_Host.m_ScreenSize = {kDesignWidth, kDesignHeight};
        m_Packages.SetPackages("main_package main game");
        m_Packages.WaitForPackages();
        m_Folder.Factory().LoadLevels();
        // Whatever tables an earlier test left go first.
        CFarmHarness::ResetTables();
        CPet::LoadSettings();
        CProduct::LoadSettings();
        CHouse::LoadSettings();
        if (const auto levels = LoadSettingsFile(vx::IdString("levels")))
            m_Levels.Load(*levels);
        CGameTypes::Instance().SetLevels(&m_Levels);
        CGameTypes::Instance().Load();
        vx::misc::Srand(1);
        vx::graphics::CParticleRandom::Instance().Reset();
    }
    ~FarmLevelGolden() override
    {
        m_Window = nullptr;
        m_Parent = nullptr;
        CFarmHarness::ResetTables();
        m_Packages.ReleasePackages();
        g_GameTimeGroup = nullptr;
    }

    // Frames of 16 ms until play has begun, at most a minute of them; the start dialog is closed as soon
    // as it opens.
    bool PlayUntilStarted()
    {
        for (int frame = 0; frame < 3750 && !m_Window->GetLevelView().IsStarted(); ++frame)
        {
            if (const vx::misc::CPtr<vx::gui::CWindow> dialog = m_Window->GetModal())
                dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
            m_Time.Advance(16);
            m_Parent->Update();
        }
        return m_Window->GetLevelView().IsStarted();
    }

    // The parent drawn stretched over the frame, the design's virtual screen.
    std::vector<uint8_t> Capture()
    {
        m_Renderer.DisableAspectKeeping();
        m_Renderer.SetSourceSize(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
        EXPECT_TRUE(m_Renderer.BeginFrame());
        m_Parent->Draw(m_Renderer);
        m_Renderer.GetBatcher().EndScene();
        return m_Graphics.Gl().CaptureBackBuffer();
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
    const CScopedPlayer m_Player;
    vx::graphics::CRenderer m_Renderer;
    vx::misc::CPtr<CWindow> m_Parent;
    vx::misc::CPtr<CGameWindow> m_Window;
};

// Once the intro has dropped the well, the two chickens and last the depot, play begins and the chickens
// land: the farm fills the screen under the level's buttons, the menu button shows the clock and the balance
// the level's money.
TEST_F(FarmLevelGolden, LevelOneAfterItsIntroMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Levels.Get(1), nullptr);
    m_Parent->ShowModal(m_Window);
    ASSERT_TRUE(PlayUntilStarted());
    // Frames until the two chickens, whose shadows grow before they fall, have landed (at least one more
    // frame: the money and the clock are shown).
    const CLevelObjects& objects = m_Window->GetLevelView().Objects();
    for (int frame = 0; frame == 0 || (frame < 600 && objects.GetAnimals().size() < 2); ++frame)
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    EXPECT_EQ(objects.GetAnimals().size(), 2u);

    const auto* balance = m_Window->GetWidget<vx::gui::CLabelWidget>(vx::IdString("balance_label"));
    ASSERT_NE(balance, nullptr);
    EXPECT_FALSE(balance->GetText().empty());
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(vx::test::MatchesGolden("game/farm_level1", Capture(), kWidth, kHeight, gl.GetGlRenderer(),
                                        gl.GetGlVersion()));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test

namespace game::test
{
namespace
{

// Level 1 entered afresh: once the window's darkening has run out the start-level dialog has faded in over
// the waiting farm, with the level's title, the player's best time ("--:--"), the prizes and medal times,
// the goals and the token marker.
TEST_F(FarmLevelGolden, LevelOnesStartDialogMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Levels.Get(1), nullptr);
    m_Parent->ShowModal(m_Window);
    for (int frame = 0; frame < 600 && !dynamic_cast<CStartLevelDialog*>(m_Window->GetModal().Get()); ++frame)
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    ASSERT_NE(dynamic_cast<CStartLevelDialog*>(m_Window->GetModal().Get()), nullptr);
    for (int frame = 0; frame < 60; ++frame) // its show effect has ended
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(vx::test::MatchesGolden("game/level_start_dialog", Capture(), kWidth, kHeight,
                                        gl.GetGlRenderer(), gl.GetGlVersion()));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

// Level 1 won in its first seconds: the end-level dialog has faded in with the gold medal under its stars,
// the new best time's flash behind the time, the prize, the token and the coins.
TEST_F(FarmLevelGolden, LevelOnesEndDialogAfterAGoldWinMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Levels.Get(1), nullptr);
    m_Parent->ShowModal(m_Window);
    ASSERT_TRUE(PlayUntilStarted());
    for (int frame = 0; frame < 60; ++frame) // the start dialog has faded out
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    m_Window->GetLevelView().WinLevel();
    ASSERT_NE(dynamic_cast<CEndLevelDialog*>(m_Window->GetModal().Get()), nullptr);
    for (int frame = 0; frame < 40; ++frame) // shown, the clips half way
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(vx::test::MatchesGolden("game/level_end_dialog", Capture(), kWidth, kHeight,
                                        gl.GetGlRenderer(), gl.GetGlVersion()));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
