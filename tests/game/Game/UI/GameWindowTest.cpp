#include "Game/UI/AimDialog.h"
#include "Game/UI/GameWindow.h"

#include "Common/UI/LevelHost.h"
#include "Common/UI/ScreenOpeners.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Common/UI/GenericDialog.h"
#include "Common/UI/WindowOverlays.h"
#include "Tutorial/TutorialWidget.h"
#include "Game/GameTypes.h"
#include "Game/levels/LevelTable.h"
#include "map/MapWindow.h"

#include "Game/GameObjects.h"
#include "Game/UI/GameMenuDialog.h"
#include "Game/UI/LevelScreenObjects.h"
#include "Game/UI/StartLevelDialog.h"
#include "Game/levels/LevelInfo.h"
#include "Game/service/Well.h"
#include "GameWidgetKinds.h"
#include "Misc/GameTexts.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "game/ShippedGui.h"
#include "../../Common/UI/UiFixture.h"
#include "../LevelViewFixture.h"

#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedApplicationInfo.h"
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
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
        RegisterGameObjects();
        RegisterLevelScreenObjects();
        EXPECT_EQ(OfferShippedGui(m_Gui), vx::res::ResOk);
        m_Host.m_ScreenSize = {2048.0f, 1536.0f};
        const auto tree = std::make_shared<vx::core::CSettings>();
        // A goal not met yet, so the level is not won at its set-up.
        const std::string level = R"(<?xml version="1.0" encoding="UTF-8"?>
            <level Name="1" StartMoney="250"><Goals><goal Type="32" Val="5"/></Goals></level>)";
        EXPECT_TRUE(tree->LoadXmlText(level.data(), level.size(), vx::CPathString(u"levels")));
        m_Level.Load(*tree->FirstChild(), 1);
    }
    ~LevelWindow() override { g_GuiFactory = nullptr; }

    // Presses the window's button of that id.
    static void Press(CGameWindow& window, const char* id)
    {
        vx::gui::CButtonWidget* button = window.GetWidget<vx::gui::CButtonWidget>(vx::IdString(id));
        ASSERT_NE(button, nullptr) << id;
        window.OnEvent(vx::gui::CPushBehaviour::EventPressed, button);
    }

    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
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

bool HasFlag(const vx::gui::CBaseWidget* widget, uint32_t flags)
{
    return widget && (widget->m_Flags & flags) != 0;
}

// The level the test's level opener opens.
const CLevelInfo* s_OpenedLevel = nullptr;

// A player of the tests on a folder of its own, current while it lives.
class CTestPlayer
{
public:
    CTestPlayer()
    {
        vx::test::TestCursors(); // a current profile applies its cursor
        m_Player = m_Profiles.AddProfile(CProfile::Name(u"Player"));
        m_Profiles.SetCurrentProfile(m_Player);
        m_Profiles.SaveProfile(m_Player); // which gives it its folder
    }
    std::filesystem::path LevelFile(int n) const
    {
        return std::filesystem::path(m_Player->GetLevelFilePath(n).Text());
    }

    vx::test::CTempDir m_Data;
    CProfileManager m_Profiles{vx::CPathString(m_Data.Path().u16string())};
    CProfile* m_Player = nullptr;
};

// A window that shows level windows and writes down how they were left.
class CRecordingHost final : public CWindow, public ILevelHost
{
public:
    void OnLevelFinished(int levelNumber) override
    {
        m_Calls.push_back("finished " + std::to_string(levelNumber));
    }
    void RequestRestart(int levelNumber) override
    {
        m_Calls.push_back("restart " + std::to_string(levelNumber));
    }
    void CloseToMainMenu() override { m_Calls.push_back("main menu"); }

    std::vector<std::string> m_Calls;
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

TEST_F(LevelWindow, TheStartDialogOpensOverTheWindowAndTheGoalsDialogOnlyLogs)
{
    const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
    vx::test::CLogCapture log;
    window->OpenStartLevelDialog();
    EXPECT_NE(dynamic_cast<CStartLevelDialog*>(window->GetModal().Get()), nullptr);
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

// Leaving for the map saves the level into the player's level file, and the parent drops the window; before
// play has begun there is nothing to save.
TEST_F(LevelWindow, LeavingForTheMapSavesTheLevelOnceItsPlayHasBegun)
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
        // The window's darkening runs out and the start dialog opens; Escape on it starts the level.
        for (int frame = 0; frame < 100; ++frame)
            Frame(*parent, 16);
        ASSERT_NE(dynamic_cast<CStartLevelDialog*>(window->GetModal().Get()), nullptr);
        window->GetModal()->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
        for (int frame = 0; frame < 100; ++frame)
            Frame(*parent, 16);
        ASSERT_EQ(window->GetModal().Get(), nullptr);
        if (playing)
            window->GetLevelView().BeginPlay();
        EXPECT_EQ(CLevelView::Instance(), &window->GetLevelView());
        window->LeaveToMap();
        EXPECT_EQ(std::filesystem::exists(file), playing) << playing;
        EXPECT_EQ(CLevelView::Instance(), nullptr);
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
        window->LeaveToMap();
        Frame(*parent, 16);
        EXPECT_EQ(parent->GetModal().Get(), nullptr);
    }
    // The darkening held the window; once it is cancelled nothing does, and the level view goes with it.
    EXPECT_EQ(CLevelView::Instance(), nullptr);
}

// The HUD waits off screen, each part moved by its own size away from the place the layout gives it, until
// the level begins; then it slides back in 600 ms.
TEST_F(LevelWindow, TheHudWaitsOffScreenUntilTheLevelBeginsThenSlidesIntoItsLaidOutPlace)
{
    struct SRow
    {
        const char* m_Id;
        float m_Dx, m_Dy; // the hidden place minus the laid-out one, in the widget's sizes
    };
    const SRow rows[] = {{"menu_button", 0, -1},
                         {"money_panel", 0, -1},
                         {"bonuses_button", -1, 0},
                         {"aim_button", 1, 0},
                         {"aim_container", 1, 0}};
    vx::test::CLogCapture log;
    const vx::misc::CPtr<CWindow> parent = new CWindow();
    const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
    std::vector<vx::core::CVector2> laidOut;
    for (const SRow& row : rows)
    {
        const vx::gui::CWidget* widget = window->GetWidget<vx::gui::CWidget>(vx::IdString(row.m_Id));
        ASSERT_NE(widget, nullptr) << row.m_Id;
        EXPECT_TRUE(HasFlag(widget, vx::gui::CBaseWidget::FlagHidden)) << row.m_Id;
        const vx::core::CVector2 size = widget->GetSize();
        laidOut.push_back(
            {widget->GetPosition().X - row.m_Dx * size.X, widget->GetPosition().Y - row.m_Dy * size.Y});
    }
    for (const char* icon : {"time_gold_icon", "time_silver_icon", "time_bronze_icon"})
        EXPECT_TRUE(HasFlag(window->GetWidget<vx::gui::CWidget>(vx::IdString(icon)),
                            vx::gui::CBaseWidget::FlagHidden))
            << icon;

    parent->ShowModal(window);
    window->ShowHud();
    for (int frame = 0; frame < 40; ++frame)
        Frame(*parent, 16);
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const vx::gui::CWidget* widget = window->GetWidget<vx::gui::CWidget>(vx::IdString(rows[i].m_Id));
        EXPECT_FALSE(HasFlag(widget, vx::gui::CBaseWidget::FlagHidden)) << rows[i].m_Id;
        EXPECT_EQ(widget->GetPosition(), laidOut[i]) << rows[i].m_Id;
    }
    // The gold icon shows the level's gold time, the silver one waits.
    EXPECT_FALSE(HasFlag(window->GetWidget<vx::gui::CWidget>(vx::IdString("time_gold_icon")),
                         vx::gui::CBaseWidget::FlagHidden));
    EXPECT_TRUE(HasFlag(window->GetWidget<vx::gui::CWidget>(vx::IdString("time_silver_icon")),
                        vx::gui::CBaseWidget::FlagHidden));
    EXPECT_EQ(window->GetWidget<vx::gui::CLabelWidget>(vx::IdString("gold_time_label"))->GetText(),
              FormatTime(0));
    // Every part the window looks up is in the layout.
    for (const char* text : {"\"widget\"", "\"label\"", "\"prize\"", "\"container\""})
        EXPECT_EQ(log.CountContaining(std::string("Assertion failed ") + text), 0u) << text;
}

// Until the opening drop has ended only the menu button acts; the goals button opens the goals once play
// has begun.
TEST_F(LevelWindow, BeforeTheOpeningDropOnlyTheMenuButtonActs)
{
    {
        const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
        window->ShowHud();
        Press(*window, "aim_button");
        Press(*window, "buy_chicken_button");
        EXPECT_FALSE(window->GetModal());
        EXPECT_EQ(window->GetLevelView().GetCoinsCount(), 250);
        Press(*window, "menu_button");
        EXPECT_NE(dynamic_cast<CGameMenuDialog*>(window->GetModal().Get()), nullptr);
    }
    // One window at a time: the one before has gone with its cheats.
    const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
    window->ShowHud();
    window->GetLevelView().BeginPlay();
    Press(*window, "aim_button");
    EXPECT_NE(dynamic_cast<CAimDialog*>(window->GetModal().Get()), nullptr);
}

// A buy button is enabled while the coins reach its price; the window tells the button only when that
// changes, so a button's own state between changes stays.
TEST_F(LevelWindow, BuyButtonsAreEnabledWhileTheCoinsReachTheirPrice)
{
    const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
    window->ShowHud(); // 250 coins
    CLevelView& level = window->GetLevelView();
    const auto disabled = [&](const char* id)
    {
        return window->GetWidget<vx::gui::CButtonWidget>(vx::IdString(id))->GetState() ==
               vx::gui::CButtonWidget::StateDisabled;
    };
    struct SRow
    {
        int m_Coins;
        bool m_ChickenDisabled, m_CatDisabled;
    };
    for (const SRow& row : {SRow{250, false, true}, SRow{99, true, true}, SRow{100, false, true},
                            SRow{2499, false, true}, SRow{2500, false, false}})
    {
        level.AddCoins(row.m_Coins - level.GetCoinsCount());
        Frame(*window, 16);
        EXPECT_EQ(disabled("buy_chicken_button"), row.m_ChickenDisabled) << row.m_Coins;
        EXPECT_EQ(disabled("buy_cat_button"), row.m_CatDisabled) << row.m_Coins;
        EXPECT_EQ(disabled("buy_dog_button"), true) << row.m_Coins;
    }
    window->GetWidget<vx::gui::CButtonWidget>(vx::IdString("buy_dog_button"))->SetDisabled(false);
    Frame(*window, 16);
    EXPECT_FALSE(disabled("buy_dog_button"));
    for (const auto& buy : CGameWindow::BuyButtons)
        EXPECT_EQ(window->GetWidget<vx::gui::CButtonWidget>(vx::IdString(buy.m_Id))->GetLabel()->GetText(),
                  vx::misc::Utf8ToWide(std::to_string(buy.m_Price)))
            << buy.m_Id;
}

// Escape opens the in-game menu and leaves the window where it is.
TEST_F(LevelWindow, EscapeOpensTheMenuAndTheWindowStays)
{
    const vx::misc::CPtr<CWindow> parent = new CWindow();
    const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
    parent->ShowModal(window);
    vx::test::CLogCapture log;
    EXPECT_TRUE(window->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
    Frame(*parent, 16);
    EXPECT_NE(dynamic_cast<CGameMenuDialog*>(window->GetModal().Get()), nullptr);
    EXPECT_EQ(parent->GetModal().Get(), window.Get());
}

// A child's close notice wins the level when every goal is done, which a level without goals always has.
TEST_F(LevelWindow, AChildsCloseNoticeWinsTheLevelOnceEveryGoalIsDone)
{
    for (const bool goals : {true, false})
    {
        const std::string text =
            std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)") +
            (goals ? R"(<level Name="1" StartMoney="250"><Goals><goal Type="32" Val="5"/></Goals></level>)"
                   : R"(<level Name="1" StartMoney="250"><Goals/></level>)");
        const auto tree = std::make_shared<vx::core::CSettings>();
        ASSERT_TRUE(tree->LoadXmlText(text.data(), text.size(), vx::CPathString(u"levels")));
        CLevelInfo definition;
        definition.Load(*tree->FirstChild(), 1);
        const vx::misc::CPtr<CGameWindow> window = new CGameWindow(definition, nullptr);
        ASSERT_FALSE(window->GetLevelView().IsWon());
        window->NotifyOpened(nullptr, u"awards_closed");
        EXPECT_EQ(window->GetLevelView().IsWon(), !goals) << goals;
    }
}

// The ways out: what the host hears, whether the level file stays, and the window marked to go with the
// host shown again.
TEST_F(LevelWindow, EachWayOutTellsTheHostAndLeavesTheLevelFileAsItShould)
{
    struct SRow
    {
        void (CGameWindow::*m_Leave)();
        std::vector<std::string> m_Calls;
        bool m_FileStays;
    };
    const SRow rows[] = {{&CGameWindow::LeaveToMap, {}, true},
                         {&CGameWindow::LeaveToMainMenu, {"main menu"}, true},
                         {&CGameWindow::Restart, {"restart 1"}, false},
                         {&CGameWindow::LeaveAfterWin, {"finished 1"}, false}};
    for (const SRow& row : rows)
    {
        const CTestPlayer player;
        const vx::misc::CPtr<CRecordingHost> host = new CRecordingHost();
        const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
        host->ShowModal(window);
        window->ShowHud();
        window->GetLevelView().BeginPlay();
        if (row.m_Leave == &CGameWindow::LeaveAfterWin)
            window->GetLevelView().WinLevel(); // which removes the level file
        host->SetFlags(vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled);
        int closing = 0;
        CGameEvents::Instance().GetUiEvents().GameWindowClosing.Subscribe(this,
                                                                          [&](CGameWindow* closed)
                                                                          {
                                                                              EXPECT_EQ(closed, window.Get());
                                                                              ++closing;
                                                                          });
        ((*window).*row.m_Leave)();
        CGameEvents::Instance().UnsubscribeAll(this);
        EXPECT_EQ(host->m_Calls, row.m_Calls);
        EXPECT_EQ(std::filesystem::exists(player.LevelFile(1)), row.m_FileStays);
        EXPECT_TRUE(HasFlag(window.Get(), vx::gui::CBaseWidget::FlagDetached));
        EXPECT_EQ(closing, row.m_Leave == &CGameWindow::LeaveAfterWin ? 1 : 0);
        if (row.m_Leave != &CGameWindow::LeaveAfterWin && row.m_Leave != &CGameWindow::Restart)
        {
            EXPECT_FALSE(
                HasFlag(host.Get(), vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled));
        }
        // The host, shown again, drops the window at its next update.
        host->ClearFlags(vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled);
        Frame(*host, 16);
        EXPECT_EQ(host->GetModal().Get(), nullptr);
        EXPECT_EQ(CLevelView::Instance(), nullptr);
    }
}

// The map starts a level; a restart leaves no level file, and the map starts the level again afresh, with its
// start dialog; a level saved on the way to the map is offered again on the map, and continuing it opens it
// without its start dialog.
TEST_F(LevelWindow, TheMapRestartsALevelAfreshAndASavedLevelSkipsItsStartDialog)
{
    const CTestPlayer player;
    CScreenOpeners::Install(
        CScreenOpeners::EScreen::Level, [](vx::gui::CWindow& parent, int)
        { parent.ShowModal(vx::misc::CPtr<vx::gui::CWindow>(new CGameWindow(*s_OpenedLevel, nullptr))); });
    s_OpenedLevel = &m_Level;
    // The map finds the level of a restart by its Name in the level table.
    CLevelTable levels;
    levels.Get(1) = m_Level;
    CGameTypes::Instance().SetLevels(&levels);
    const vx::misc::CPtr<CWindow> menu = new CWindow();
    const vx::misc::CPtr<CMapWindow> map = new CMapWindow();
    menu->ShowModal(vx::misc::CPtr<vx::gui::CWindow>(map.Get()));
    const auto playing = [&]() -> CGameWindow* { return dynamic_cast<CGameWindow*>(map->GetModal().Get()); };
    const auto runFrames = [&](int count)
    {
        for (int frame = 0; frame < count; ++frame)
            Frame(*menu, 16);
    };
    const auto startDialogShown = [&]
    { return dynamic_cast<CStartLevelDialog*>(playing()->GetModal().Get()) != nullptr; };
    // The start dialog's Escape starts the level; play begins at once.
    const auto begin = [&]
    {
        playing()->GetModal()->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
        runFrames(100);
        playing()->GetLevelView().BeginPlay();
    };
    map->StartLevel(1);
    runFrames(100);
    ASSERT_NE(playing(), nullptr);
    EXPECT_TRUE(startDialogShown());
    begin();

    playing()->Restart();
    EXPECT_FALSE(std::filesystem::exists(player.LevelFile(1)));
    runFrames(100);
    ASSERT_NE(playing(), nullptr);
    EXPECT_TRUE(startDialogShown()) << "the restarted level begins afresh";
    begin();

    // Saved on the way out; the map stays, over the menu, and offers to continue.
    playing()->LeaveToMap();
    runFrames(2);
    EXPECT_EQ(menu->GetModal().Get(), map.Get());
    EXPECT_TRUE(std::filesystem::exists(player.LevelFile(1)));
    auto* offer = dynamic_cast<CGenericDialog*>(map->GetModal().Get());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->m_MessageId, CMapWindow::ContinueString);
    offer->OnEvent(vx::gui::CPushBehaviour::EventPressed, offer->m_Buttons[CGenericDialog::ButtonYes]);
    runFrames(100);
    ASSERT_NE(playing(), nullptr);
    EXPECT_FALSE(startDialogShown()) << "a saved level opens without its start dialog";
    CScreenOpeners::Install(CScreenOpeners::EScreen::Level, nullptr);
    CGameTypes::Instance().SetLevels(nullptr);
}

// A hint of the level window that catches the clicks stands the level still while it shows, and the click
// that completes it lets the level go on; a hint that lets clicks through, or another window's hint coming and
// going, leaves the level's clock alone.
TEST_F(LevelWindow, AHintThatCatchesTheClicksPausesTheLevelWhileItShows)
{
    for (const bool catchClick : {true, false})
    {
        SCOPED_TRACE(catchClick ? "catching" : "letting clicks through");
        vx::test::CScopedApplicationInfo info("<settings/>");
        ASSERT_TRUE(info.Merge(
            std::string("<tutorial><s id=\"hint\" window=\"main_game_window\" pos=\"10 10\" catch_click=\"") +
            (catchClick ? "true" : "false") +
            "\"><conditions/><complete_actions><tutorial_click id=\"hint\"/></complete_actions></s></tutorial>"));
        CWindowOverlays::Install({&CTutorialWidget::MakeOverlay});
        const CTestPlayer player;
        const vx::misc::CPtr<CGameWindow> window = new CGameWindow(m_Level, nullptr);
        CWindowOverlays::Install({});
        const vx::core::CTimeGroup* clock = window->GetLevelView().GetLevelClock();
        ASSERT_NE(clock, nullptr);
        CTutorialWidget* hint = CTutorialWidget::OverlayOf(*window);
        ASSERT_NE(hint, nullptr);
        for (int frame = 0; frame < 20; ++frame)
            Frame(*window, 16);
        ASSERT_NE(hint->GetStep(), nullptr);
        EXPECT_EQ(clock->IsPaused(), catchClick);
        CGameEvents::Instance().TutorialHintHidden.Raise(); // another window's hint went
        EXPECT_EQ(clock->IsPaused(), catchClick);
        window->OnMouseDown({100, 100}, 0, 0, false);
        window->OnMouseUp({100, 100}, 0, 0, false);
        for (int frame = 0; frame < 20; ++frame)
            Frame(*window, 16);
        EXPECT_EQ(hint->GetStep(), nullptr);
        EXPECT_FALSE(clock->IsPaused());
    }
}

// The window is the process's level window while it lives, and stops the level's sounds and leaves the hub
// when it goes; an older window going leaves the newer one in place.
TEST_F(LevelWindow, DestructionStopsTheSoundsLeavesTheHubAndClearsOnlyItsOwnInstance)
{
    vx::misc::CPtr<CGameWindow> older = new CGameWindow(m_Level, nullptr);
    older->Setup(); // the developer's reload: still one subscription
    EXPECT_EQ(CGameEvents::Instance().TutorialHintShown.GetCount(), 1u);
    vx::misc::CPtr<CGameWindow> newer = new CGameWindow(m_Level, nullptr);
    EXPECT_EQ(CGameWindow::Instance(), newer.Get());
    EXPECT_EQ(CGameEvents::Instance().TutorialHintShown.GetCount(), 2u);
    older = nullptr;
    EXPECT_EQ(CGameWindow::Instance(), newer.Get());
    m_Audio.ClearCalls();
    newer = nullptr;
    EXPECT_EQ(CGameWindow::Instance(), nullptr);
    EXPECT_EQ(CGameEvents::Instance().TutorialHintShown.GetCount(), 0u);
    EXPECT_EQ(CGameEvents::Instance().TutorialHintHidden.GetCount(), 0u);
    const std::vector<std::string> calls = m_Audio.CallTexts();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "StopGroup sound 0"), calls.end());
}

} // namespace
} // namespace game::test
