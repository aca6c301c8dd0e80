#include "Game/UI/GameWindow.h"

#include "Common/UI/ListBoxWidget.h"

#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/UI/PlaneDialog.h"
#include "Game/UI/ShipmentDialog.h"
#include "Game/houses/House.h"
#include "Game/levels/LevelTable.h"
#include "Game/objects/DepotItem.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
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
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/misc/Random.h"
#include "vx/res/PackagesHolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game::test
{
namespace
{

constexpr uint32_t kWidth = 683; // the level's 2732 x 1536 at a quarter
constexpr uint32_t kHeight = 384;
constexpr float kDesignWidth = 2732.0f;
constexpr float kDesignHeight = 1536.0f;

// Level 2 of the built game folder in its game window, as the game sets it up (the packages, the
// configuration, the type and level tables, the player "Player", silent sounds, the game's kinds), drawn on
// headless OpenGL on a clock of the test's own, with a trade dialog open over it.
class TradeDialogGolden : public testing::Test
{
protected:
    TradeDialogGolden()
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
    ~TradeDialogGolden() override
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

    // Level 2 opened and played until its farm has landed.
    bool EnterLevel()
    {
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = kWidth;
        m_Renderer.m_Height = kHeight;
        m_Parent = new CWindow();
        m_Window = new CGameWindow(m_Levels.Get(2), nullptr);
        m_Parent->ShowModal(m_Window);
        for (int frame = 0; frame < 3750 && !m_Window->GetLevelView().IsStarted(); ++frame)
        {
            if (const vx::misc::CPtr<vx::gui::CWindow> dialog = m_Window->GetModal())
                dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
            Frames(1);
        }
        Frames(200);
        return m_Window->GetLevelView().IsStarted();
    }

    qe::CScene& Scene() { return *m_Window->GetLevelView().GetScene(); }

    // The button of the id inside the widget, pressed through the level window.
    void Press(const vx::gui::CBaseWidget& parent, const char* id)
    {
        const vx::misc::CPtr<vx::gui::CWidget> widget = parent.FindChild(vx::IdString(id), true);
        ASSERT_TRUE(widget) << id;
        const vx::core::CVector2 corner = widget->GetAbsolutePosition(true);
        const vx::core::CPoint at{static_cast<int>(corner.X + widget->GetSize().X * 0.5f),
                                  static_cast<int>(corner.Y + widget->GetSize().Y * 0.5f)};
        m_Parent->OnMouseDown(at, 0, 0, false);
        m_Parent->OnMouseUp(at, 0, 0, false);
        Frames(1);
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

    ::testing::AssertionResult MatchesGolden(const std::string& name)
    {
        vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
        return vx::test::MatchesGolden(name, Capture(), kWidth, kHeight, gl.GetGlRenderer(), gl.GetGlVersion());
    }

    void ExpectNoErrors()
    {
        for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
            EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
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

// The airplane's order over level 2: the egg's row, five eggs in the plane's two boxes, the total, "ok" on.
TEST_F(TradeDialogGolden, PlaneDialogWithFiveEggsOrderedMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_TRUE(EnterLevel());
    CAirplane* plane = CAirplane::Find(Scene());
    ASSERT_NE(plane, nullptr);
    m_Window->ShowPlaneDialog(*plane);
    Frames(60);
    const auto* dialog = dynamic_cast<const CPlaneDialog*>(m_Window->GetModal().Get());
    ASSERT_NE(dialog, nullptr);
    Press(*dialog, "button_five");
    Frames(2);
    EXPECT_EQ(dialog->GetTotalCost(), 50);
    EXPECT_TRUE(MatchesGolden("game/plane_dialog"));
    ExpectNoErrors();
}

// The truck's shipment over level 2 with ten eggs in the depot: six eggs and a chicken loaded, the rest in
// the tables, the income, "ok" on.
TEST_F(TradeDialogGolden, ShipmentDialogWithEggsAndAChickenLoadedMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_TRUE(EnterLevel());
    CDepot* depot = CDepot::Find(Scene());
    CCar* truck = CCar::Find(Scene());
    ASSERT_TRUE(depot && truck);
    truck->SetUpgrade(3);
    CDepotItem eggs = CGameTypes::Instance().GetProductItem(1);
    eggs.SetCount(10);
    ASSERT_TRUE(depot->AddItem(eggs));
    depot->ReceiveItem(eggs);
    m_Window->ShowShipmentDialog(*depot, *truck);
    Frames(60);
    const auto* dialog = dynamic_cast<const CShipmentDialog*>(m_Window->GetModal().Get());
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 6; ++i)
        Press(*dialog->GetProductTable(), "button_one");
    Press(*dialog->GetPetTable(), "button_one");
    Frames(2);
    EXPECT_EQ(dialog->GetIncome(), 6 * 5 + 50);
    EXPECT_TRUE(MatchesGolden("game/shipment_dialog"));
    ExpectNoErrors();
}

} // namespace
} // namespace game::test
