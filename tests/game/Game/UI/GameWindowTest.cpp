#include "Game/UI/GameWindow.h"

#include "Game/GameObjects.h"
#include "Game/UI/LevelScreenObjects.h"
#include "Game/levels/LevelInfo.h"
#include "Game/service/Well.h"
#include "GameWidgetKinds.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "../../Common/UI/UiFixture.h"
#include "../LevelViewFixture.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/PlacedObject.h"
#include "vx/core/Settings.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace game::test
{
namespace
{

// The level window over a small farm scene on the test's clock, with the main package's layouts, the
// engine's and the game's widget kinds and the level screen's scene fit, on a screen 2048 wide.
class LevelWindow : public CUiFixture
{
protected:
    LevelWindow()
    {
        vx::gui::RegisterEngineWidgets();
        RegisterGameWidgets();
        RegisterGameObjects();
        RegisterLevelScreenObjects();
        g_GuiFactory = &m_Gui;
        EXPECT_EQ(vx::test::OfferGuiAsset(
                      m_Gui, "gui", vx::test::ReadXmlBody(VX_DATA_SOURCE "/main_package/gui/gui.xml"),
                      vx::test::ReadXmlBody(VX_DATA_SOURCE "/main_package/gui/templates.xml")),
                  vx::res::ResOk);
        m_Host.m_ScreenSize = {2048.0f, 1536.0f};
        const auto tree = std::make_shared<vx::core::CSettings>();
        // A goal not met yet, so the level is not won at its set-up.
        const std::string level = R"(<?xml version="1.0" encoding="UTF-8"?>
            <level Name="1" StartMoney="250"><Goals><goal Type="32" Val="5"/></Goals></level>)";
        EXPECT_TRUE(tree->LoadXmlText(level.data(), level.size(), vx::CPathString(u"levels")));
        m_Level.Load(*tree->FirstChild(), 1);
    }
    ~LevelWindow() override { g_GuiFactory = nullptr; }

    vx::test::CResourceManagerScope m_Resources;
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    // The well stands in the middle of the scene, over the meadow; its area takes the pointer without
    // pictures.
    CGameLevelSources m_Sources{m_Time.Time(), R"(
        <group id="well" guid="W1" ctype="well">
          <image id="image" guid="WI1" image_id="farm_well" offset="1366 768" size="200 240"/>
          <area id="reach" guid="WA1">
            <point offset="1266 648"/><point offset="1466 648"/><point offset="1466 888"/><point offset="1266 888"/>
          </area>
        </group>
        <image id="meadow" guid="M1" image_id="farm_meadow" offset="1366 768" size="2732 1536"/>)"};
    CLevelInfo m_Level;
};

TEST_F(LevelWindow, LoadsItsLayoutAndFitsTheSceneToTheScreenForTheLevelsPoints)
{
    const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
    for (const char* id : {"menu_button", "buy_chicken_button", "buy_cat_button"})
        EXPECT_NE(window->GetWidget<vx::gui::CButtonWidget>(vx::IdString(id)), nullptr) << id;
    EXPECT_NE(window->GetWidget<vx::gui::CLabelWidget>(vx::IdString("balance_label")), nullptr);
    // The 2732-wide scene keeps its height on a 2048-wide screen and is centred: 342 columns cut either side.
    EXPECT_EQ(window->GetLevelView().ScreenToScene(0.0f, 100.0f), (vx::core::CVector2{342.0f, 100.0f}));
    EXPECT_EQ(window->GetLevelView().SceneToScreen(1366.0f, 768.0f), (vx::core::CVector2{1024.0f, 768.0f}));
}

TEST_F(LevelWindow, EachUpdateStepsTheLevelScene)
{
    const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
    qe::CScene* scene = window->GetLevelView().GetScene();
    ASSERT_NE(scene, nullptr);
    // An addition waits for the scene's next step.
    auto* meadow = scene->GetObject<qe::CImageObject>(vx::IdString("meadow"));
    ASSERT_NE(meadow, nullptr);
    const size_t before = scene->GetObjects().size();
    scene->AddObject(meadow->Clone());
    EXPECT_EQ(scene->GetObjects().size(), before);
    Frame(*window, 16);
    EXPECT_EQ(scene->GetObjects().size(), before + 1);
}

TEST_F(LevelWindow, WithoutItsDialogsTheStartDialogStartsTheLevelAndTheOthersOnlyLog)
{
    const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
    vx::test::CLogCapture log;
    window->OpenStartLevelDialog();
    // The level has started: its money shows.
    EXPECT_EQ(window->GetWidget<vx::gui::CLabelWidget>(vx::IdString("balance_label"))->GetText(), u"250");
    EXPECT_EQ(log.CountContaining("no start-level dialog yet, level 1 starts at once"), 1u);
    window->OpenEndLevelDialog();
    EXPECT_EQ(log.CountContaining("no end-level dialog yet"), 1u);
}

// Moves no widget takes reach the level in screen units, which the level turns into scene units: the well
// in the scene's middle lights up under the screen's middle and goes back to white off it.
TEST_F(LevelWindow, MovesReachTheLevelThroughTheFitAndHoverItsObjects)
{
    const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
    auto* well = window->GetLevelView().GetScene()->GetObject<CWell>(vx::IdString("well"));
    ASSERT_TRUE(well && !well->GetChildren().empty());
    const auto& image = dynamic_cast<const qe::CPlacedObject&>(*well->GetChildren().front());
    const vx::core::CColor lit(210, 210, 210, 255), plain(255, 255, 255, 255);
    EXPECT_TRUE(window->OnMouseMove({1024, 768}, 0, false));
    EXPECT_EQ(image.m_Color, lit);
    EXPECT_TRUE(window->OnMouseMove({1500, 768}, 0, false));
    EXPECT_EQ(image.m_Color, plain);
    // The listeners' pass is the widgets' alone.
    EXPECT_TRUE(window->OnMouseMove({1024, 768}, 0, true));
    EXPECT_EQ(image.m_Color, plain);
}

// Escape saves the level into the player's level file, and the parent drops the window; before play has
// begun there is nothing to save.
TEST_F(LevelWindow, EscapeSavesTheLevelOnceItsPlayHasBegunAndLeavesIt)
{
    for (const bool playing : {false, true})
    {
        vx::test::TestCursors(); // a current profile applies its cursor
        const vx::test::CTempDir data;
        CProfileManager profiles{vx::CPathString(data.Path().u16string())};
        CProfile* player = profiles.AddProfile(CProfile::Name(u"Player"));
        profiles.SetCurrentProfile(player);
        profiles.SaveProfile(player); // which gives it its folder
        const std::filesystem::path file(player->GetLevelFilePath(1).Text());
        ASSERT_FALSE(file.empty());
        const vx::misc::CPtr<CWindow> parent = new CWindow();
        const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
        parent->ShowModal(window);
        // The window's darkening runs out and the level starts, without its start dialog.
        for (int frame = 0; frame < 100; ++frame)
            Frame(*parent, 16);
        if (playing)
            window->GetLevelView().BeginPlay();
        EXPECT_EQ(CLevelView::Instance(), &window->GetLevelView());
        EXPECT_TRUE(window->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
        EXPECT_EQ(std::filesystem::exists(file), playing) << playing;
        Frame(*parent, 16);
        EXPECT_EQ(parent->GetModal().Get(), nullptr);
    }
}

TEST_F(LevelWindow, AWindowLeftDuringItsDarkeningGoesWithItsLevel)
{
    const vx::misc::CPtr<CWindow> parent = new CWindow();
    {
        const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
        parent->ShowModal(window);
        Frame(*parent, 16);
        ASSERT_EQ(CLevelView::Instance(), &window->GetLevelView());
        EXPECT_TRUE(window->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
        Frame(*parent, 16);
        EXPECT_EQ(parent->GetModal().Get(), nullptr);
    }
    // The darkening held the window; once it is cancelled nothing does, and the level view goes with it.
    EXPECT_EQ(CLevelView::Instance(), nullptr);
}

} // namespace
} // namespace game::test
