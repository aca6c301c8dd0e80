#include "Game/UI/AimDialog.h"
#include "Game/UI/GameWindow.h"

#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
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
#include "vx/gui/InputKeys.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/EngineWidgets.h"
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

// Level 1 of the built game folder in its game window with the packages "main_package", "main" and "game",
// the game's configuration, tables and kinds, the player "Player" and silent sounds, on headless OpenGL and
// a clock of the test's own.
class GoalsDialogGolden : public testing::Test
{
protected:
    GoalsDialogGolden()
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
    ~GoalsDialogGolden() override
    {
        m_Window = nullptr;
        m_Parent = nullptr;
        CFarmHarness::ResetTables();
        m_Packages.ReleasePackages();
        g_GameTimeGroup = nullptr;
    }

    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            m_Time.Advance(16);
            m_Parent->Update();
        }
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

// Level 1 under way, its goals dialog open over it: the title, the money goal met at the set-up with its
// tick, the animals' goal open with its numbers over the line, and the ok button.
TEST_F(GoalsDialogGolden, LevelOnesGoalsDialogMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Levels.Get(1), nullptr);
    m_Parent->ShowModal(m_Window);
    for (int frame = 0; frame < 3750 && !m_Window->GetLevelView().IsStarted(); ++frame)
    {
        if (const vx::misc::CPtr<vx::gui::CWindow> dialog = m_Window->GetModal())
            dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
        Frames(1);
    }
    ASSERT_TRUE(m_Window->GetLevelView().IsStarted());
    Frames(120);
    m_Window->GetLevelView().ShowGoals();
    ASSERT_NE(dynamic_cast<CAimDialog*>(m_Window->GetModal().Get()), nullptr);
    // The show effect runs out and the tick has played.
    Frames(90);
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(vx::test::MatchesGolden("game/level_goals_dialog", Capture(), kWidth, kHeight,
                                        gl.GetGlRenderer(), gl.GetGlVersion()));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
