#include "Game/UI/BonusDialog.h"
#include "Game/UI/GameWindow.h"

#include "Game/GameTypes.h"
#include "Game/houses/House.h"
#include "Game/levels/LevelTable.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"
#include "GameWidgetKinds.h"
#include "Misc/GameResources.h"
#include "Misc/GameTimeGroup.h"
#include "SceneObjectKinds.h"
#include "Shop/Shop.h"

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
#include "vx/misc/Random.h"
#include "vx/res/PackagesHolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game::test
{
namespace
{

constexpr uint32_t kWidth = 683; // the design's 2732 x 1536 at a quarter
constexpr uint32_t kHeight = 384;
constexpr float kDesignWidth = 2732.0f;
constexpr float kDesignHeight = 1536.0f;

// Level 1 of the built game folder in its game window with the packages "main_package", "main" and "game",
// the player "Player" owning some bonuses, drawn on headless OpenGL on a clock of the test's own.
class BonusDialogGolden : public testing::Test
{
protected:
    BonusDialogGolden()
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
    ~BonusDialogGolden() override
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

// The dialog over level 1 once its show effect has ended: six rows with their pictures, names, descriptions
// and counts; the owned ones glow and offer "Use", the others "Win more".
TEST_F(BonusDialogGolden, OverLevelOneMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    const struct
    {
        const char* m_Name;
        const char* m_Description;
        int m_Count;
    } items[] = {
        {"Racing transport", "The truck or the plane arrives at once.", 2},
        {"Green meadow", "The well waters the whole meadow.", 0},
        {"Instant cage", "Every predator on the farm is caged.", 1},
        {"Busy animals", "Every animal lays its produce at once.", 0},
        {"Quick workshops", "Every workshop finishes its batch.", 3},
        {"Safe farm", "Predators leave the animals alone for a while.", 0},
    };
    CShop& shop = CProfileManager::Instance().GetCurrentProfile()->GetShop();
    for (int type = 0; type < 6; ++type)
    {
        CShopBonusItem& item = *shop.GetBonusItem(type);
        item.m_Name = items[type].m_Name;
        item.m_Description = items[type].m_Description;
        item.m_Count = items[type].m_Count;
    }
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Levels.Get(1), nullptr);
    m_Parent->ShowModal(m_Window);
    Frames(100);
    CBonusDialog::Show(*m_Window);
    Frames(100);
    ASSERT_NE(dynamic_cast<CBonusDialog*>(m_Window->GetModal().Get()), nullptr);
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(vx::test::MatchesGolden("game/level_bonus_dialog", Capture(), kWidth, kHeight,
                                        gl.GetGlRenderer(), gl.GetGlVersion()));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
