#include "Dialogues/Dialogue.h"
#include "Dialogues/DialoguesManager.h"
#include "Game/LevelObjects.h"
#include "Game/UI/ComicsWindow.h"
#include "Game/LevelView.h"
#include "Game/UI/EndLevelDialog.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/StartLevelDialog.h"
#include "Game/objects/Product.h"
#include "MainMenu/MainMenuWindow.h"
#include "Misc/CheatEngine.h"
#include "Shop/Shop.h"
#include "Shop/ShopItem.h"
#include "Shop/ShopWidget.h"
#include "Shop/ShopWindow.h"
#include "Tutorial/Tutorial.h"
#include "Tutorial/TutorialStep.h"
#include "map/MapMissionObject.h"
#include "map/MapView.h"
#include "map/MapWindow.h"
#include "map/StartLevelWindow.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "game/PlaythroughFixture.h"

#include "support/StretchedCapture.h"
#include "support/TextFiles.h"

#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game::test
{
namespace
{

// The first five levels played by a fresh player with the developer's cheats on: level 1 by hand from the
// menu, 2 to 4 finished on the map by their codes, 5 after buying the workshop it wants with the stars of
// the all-cheats code, won by its key. Each stage is one function, run in order by the test.
class Playthrough : public CPlaythroughFixture
{
protected:
    Playthrough() : CPlaythroughFixture({.m_Debug = true, .m_Guidance = true}) {}

    CMapWindow* Map() const { return dynamic_cast<CMapWindow*>(m_Menu->GetModal().Get()); }

    // The stage's frame drawn and read back: the whole virtual screen, not one colour.
    void ReadBackFrame(const char* stage)
    {
        const std::vector<uint8_t> frame =
            vx::test::CaptureStretched(m_Renderer, *m_Menu, m_Graphics, kDesignWidth, kDesignHeight);
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4) << stage;
        bool varied = false;
        for (size_t at = 4; at < frame.size() && !varied; at += 4)
            varied = !std::equal(&frame[at], &frame[at] + 4, frame.data());
        EXPECT_TRUE(varied) << stage << " draws one colour";
    }

    // The menu as it opens.
    void Menu()
    {
        ASSERT_TRUE(m_Player.WaitFor([&] { return Top() == m_Menu.Get(); }, kMinute));
        ReadBackFrame("menu");
    }

    // "play_button": the loading dialog gives way to the map, whose markers join its scene.
    void PlayOpensTheMap()
    {
        ASSERT_TRUE(m_Player.Click(*m_Menu, "play_button"));
        ASSERT_TRUE(WaitForHub("WindowOpened bigmap_window", kMinute)) << "the loading dialog gives way";
        ASSERT_NE(Map(), nullptr);
        Settle(10);
        ReadBackFrame("map");
    }

    // The first time, the comics open over the map; their skip jumps to the last page, and they close by
    // themselves a little later.
    void ComicsSkipped()
    {
        ASSERT_TRUE(m_Player.WaitFor([&] { return TopAs<CComicsWindow>() != nullptr; }, 60));
        Settle(30); // the comics fade in
        ReadBackFrame("comics");
        ASSERT_TRUE(m_Player.Click(*Top(), "skip_button"));
        ASSERT_TRUE(m_Player.WaitFor([&] { return Top() == Map(); }, kMinute)) << "the comics close";
        EXPECT_TRUE(m_Profile->IsComicsShown());
    }

    // The first player's hint over the map catches the click that dismisses it.
    void MapIntroHint()
    {
        ASSERT_TRUE(WaitForHub("TutorialHintShown", 120));
        Settle(60); // the hint fades in
        ReadBackFrame("hint");
        ASSERT_TRUE(m_Player.Click(*Map(), "tutorial_window"));
        ASSERT_TRUE(WaitForHub("TutorialStepCompleted map_intro", 120));
        Settle(60); // and out
        EXPECT_EQ(Top(), Map()) << "the hint's click opens nothing";
    }

    // The marker of the level opens its start-level window.
    void OpenStartLevelWindow(int level)
    {
        const CMapMissionObject* marker = Map()->GetMapView().GetMarker(level);
        ASSERT_NE(marker, nullptr) << level;
        ASSERT_EQ(marker->GetState(), CMapMissionObject::StateOpen) << level;
        const vx::core::CVector2 place = marker->GetPosition();
        const vx::core::CVector2 at = Map()->GetMapView().SceneToScreen(place.X, place.Y);
        ASSERT_TRUE(at.X > 0 && at.X < kDesignWidth && at.Y > 0 && at.Y < kDesignHeight)
            << "marker " << level << " on the screen at " << at.X << ", " << at.Y;
        m_Player.ClickAt(at);
        ASSERT_TRUE(m_Player.WaitFor([&] { return TopAs<CStartLevelWindow>() != nullptr; }, kMinute))
            << "marker " << level << " opens its start-level window";
        EXPECT_EQ(TopAs<CStartLevelWindow>()->GetLevelNumber(), level);
        Settle(40); // its show effect
        ReadBackFrame("start-level window");
    }

    // Its "play" opens the level, whose start dialog waits over it.
    void PlayOpensTheStartDialog(int level)
    {
        ASSERT_TRUE(m_Player.Click(*Top(), "play"));
        ASSERT_TRUE(WaitForHub("LevelChosen " + std::to_string(level), kMinute));
        ASSERT_TRUE(m_Player.WaitFor([&] { return TopAs<CStartLevelDialog>() != nullptr; }, kMinute));
        EXPECT_EQ(m_Profile->GetLastLevel(), level);
        Settle(40); // its show effect
        ReadBackFrame("start dialog");
    }

    // Its button slides the HUD in; play begins once the depot has landed.
    void BeginPlay()
    {
        ASSERT_TRUE(m_Player.Click(*Top(), "play_button"));
        ASSERT_TRUE(WaitForHub("LevelStarted", kMinute, ++m_LevelsStarted));
        ReadBackFrame("level");
    }

    // Two chickens bought, then the first egg gathered: every goal of level 1 met.
    void WinLevelOneByHand()
    {
        CLevelView& view = Level()->GetLevelView();
        ASSERT_TRUE(m_Player.WaitFor([&] { return view.Objects().GetAnimals().size() == 2; }, kMinute));
        ASSERT_TRUE(m_Player.Click(*Level(), "buy_chicken_button"));
        ASSERT_TRUE(m_Player.Click(*Level(), "buy_chicken_button"));
        ASSERT_TRUE(m_Player.WaitFor([&] { return !view.Objects().GetGroundProducts().empty(); }, kMinute));
        Settle(30); // the egg settles
        const CProduct* egg = *view.Objects().GetGroundProducts().begin();
        ASSERT_NE(egg->GetImage(), nullptr);
        const vx::core::CVector2 at = egg->GetImage()->GetPosition();
        m_Player.ClickAt(view.SceneToScreen(at.X, at.Y));
    }

    // The developer's key wins the level at once.
    void WinByCheat() { m_Player.Type("S"); }

    // The end dialog of the won level; its button leaves for the map.
    void EndDialogLeavesForTheMap(int level)
    {
        ASSERT_TRUE(m_Player.WaitFor([&] { return TopAs<CEndLevelDialog>() != nullptr; }, kMinute))
            << "level " << level << " is won";
        Settle(120); // its clips
        ReadBackFrame("end dialog");
        ASSERT_TRUE(m_Player.Click(*Top(), "continue_button"));
        ASSERT_TRUE(m_Player.WaitFor([&] { return Top() == Map(); }, kMinute));
        EXPECT_EQ(Level(), nullptr);
        EXPECT_EQ(HubCount("LevelFinished " + std::to_string(level)), 1u);
        Settle(60); // the markers' new states
    }

    // Level 1's dialogue on the map, clicked through phrase by phrase.
    void FirstDialogue()
    {
        ASSERT_TRUE(WaitForHub("DialogueStarted D_01_00", kMinute));
        Settle(60);
        ReadBackFrame("dialogue");
        for (int click = 0; click < 2 && HubCount("DialogueFinished D_01_00") == 0; ++click)
        {
            m_Player.ClickAt({kDesignWidth / 2, kDesignHeight / 2});
            Settle(60);
        }
        EXPECT_EQ(HubCount("DialogueFinished D_01_00"), 1u);
        Settle(60);
        EXPECT_EQ(Top(), Map()) << "the dialogue's clicks open nothing";
    }

    // The map's codes finish levels 2 to 4.
    void FinishLevelsTwoToFourByCode()
    {
        m_Player.Type("L02L03L04");
        for (const char* line : {"LevelFinished 2", "LevelFinished 3", "LevelFinished 4"})
            EXPECT_EQ(HubCount(line), 1u) << line;
        Settle(60); // level 5's marker opens
    }

    // The all-cheats code gives the stars the shop wants. Its Q fires on its own press, so the code is only
    // ever held, never typed: its first seven letters stand in the engine's buffer, the last is pressed.
    void AllCheatsStars()
    {
        const int before = m_Profile->GetShop().GetMoney().GetStars();
        for (const char letter : std::string_view("QUINZOR"))
            CCheatEngine::Instance().PushChar(letter);
        m_Player.Type("B");
        EXPECT_GT(m_Profile->GetShop().GetMoney().GetStars(), before);
    }

    // Level 5's window lists the workshop it wants; its "shop" sells it, and the list's wish is met.
    void BuyTheMissingHouse()
    {
        const std::vector<int32_t> unmet = CStartLevelWindow::FindUnmetHouses(5);
        ASSERT_EQ(unmet.size(), 1u) << "level 5 wants one workshop upgraded";
        CShopItem* const item = m_Profile->GetShop().GetHouseItem(unmet.front());
        ASSERT_NE(item, nullptr);
        const vx::misc::CPtr<vx::gui::CWidget> houses = Top()->FindChild(vx::IdString("houses_list"), true);
        ASSERT_NE(houses, nullptr) << "the start-level window lists the missing house";

        ASSERT_TRUE(m_Player.Click(*Top(), "shop"));
        ASSERT_TRUE(m_Player.WaitFor([&] { return TopAs<CShopWindow>() != nullptr; }, kMinute));
        Settle(40); // its show effect
        ReadBackFrame("shop");
        const std::vector<CShopWidget*>& entries = TopAs<CShopWindow>()->GetEntries();
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const CShopWidget* e) { return e->GetShopItem() == item; });
        ASSERT_NE(entry, entries.end());
        const int stars = m_Profile->GetShop().GetMoney().GetStars();
        ASSERT_TRUE(m_Player.Click(**entry, "upgrade"));
        EXPECT_EQ(HubCount("ShopUpgradePressed house"), 1u);
        EXPECT_LT(m_Profile->GetShop().GetMoney().GetStars(), stars);
        EXPECT_TRUE(CStartLevelWindow::FindUnmetHouses(5).empty());
        ASSERT_TRUE(m_Player.Click(*Top(), "close"));
        ASSERT_TRUE(m_Player.WaitFor([&] { return TopAs<CStartLevelWindow>() != nullptr; }, kMinute));
        Settle(40);
    }

    // Back on the map: markers 1 to 5 complete, each with its medal.
    void MapShowsTheMedals()
    {
        for (int level = 1; level <= 5; ++level)
        {
            const CMapMissionObject* marker = Map()->GetMapView().GetMarker(level);
            ASSERT_NE(marker, nullptr) << level;
            EXPECT_EQ(marker->GetState(), CMapMissionObject::StateCompleted) << level;
            const qe::CSceneObject* gold = marker->Child(vx::IdString("gold_mission"));
            ASSERT_NE(gold, nullptr) << level;
            EXPECT_EQ(gold->m_Flags & qe::CSceneObject::FlagHidden, 0u) << level << " shows its gold";
        }
        EXPECT_TRUE(MatchesGolden("playthrough_map"));
    }

    // What the player's folder keeps, read by a manager of its own.
    void ProfileKeepsTheRun()
    {
        CProfileManager reloaded{vx::CPathString(m_Data.Path().u16string())};
        reloaded.LoadProfiles();
        ASSERT_EQ(reloaded.GetProfileCount(), 1u);
        EXPECT_FALSE(reloaded.m_ProfileDamaged);
        CProfile& player = *reloaded.GetProfile(0);
        for (const int level : {1, 5})
            EXPECT_TRUE(player.GetLevelInfo(level).m_Complete) << level;
        EXPECT_FALSE(player.GetLevelInfo(6).m_Complete);
        EXPECT_EQ(player.GetLastLevel(), 5);
        EXPECT_TRUE(player.IsComicsShown());
        const CTutorial::StepPtr step = player.GetTutorial().FindStep(vx::IdString("map_intro"));
        ASSERT_NE(step, nullptr);
        EXPECT_TRUE(step->IsComplete());
        const std::vector<CDialoguesManager::DialoguePtr>& dialogues = player.GetDialogues().GetDialogues();
        const auto first = std::find_if(dialogues.begin(), dialogues.end(), [](const auto& dialogue)
                                        { return dialogue->GetId() == vx::IdString("D_01_00"); });
        ASSERT_NE(first, dialogues.end());
        EXPECT_TRUE((*first)->IsCompleted());
        const std::string json =
            vx::test::ReadTextFile(std::filesystem::path(player.GetFolder().Text()) / "profile.json");
        EXPECT_NE(json.find("\"last_level\" : 5"), std::string::npos) << json;
    }

    size_t m_LevelsStarted = 0;
};

TEST_F(Playthrough, MenuMapLevelAndBack)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_NO_FATAL_FAILURE(Menu());
    ASSERT_NO_FATAL_FAILURE(PlayOpensTheMap());
    ASSERT_NO_FATAL_FAILURE(ComicsSkipped());
    ASSERT_NO_FATAL_FAILURE(MapIntroHint());

    ASSERT_NO_FATAL_FAILURE(OpenStartLevelWindow(1));
    ASSERT_NO_FATAL_FAILURE(PlayOpensTheStartDialog(1));
    ASSERT_NO_FATAL_FAILURE(BeginPlay());
    ASSERT_NO_FATAL_FAILURE(WinLevelOneByHand());
    ASSERT_NO_FATAL_FAILURE(EndDialogLeavesForTheMap(1));
    ASSERT_NO_FATAL_FAILURE(FirstDialogue());

    ASSERT_NO_FATAL_FAILURE(FinishLevelsTwoToFourByCode());
    ASSERT_NO_FATAL_FAILURE(AllCheatsStars());
    ASSERT_NO_FATAL_FAILURE(OpenStartLevelWindow(5));
    ASSERT_NO_FATAL_FAILURE(BuyTheMissingHouse());
    ASSERT_NO_FATAL_FAILURE(PlayOpensTheStartDialog(5));
    ASSERT_NO_FATAL_FAILURE(BeginPlay());
    ASSERT_NO_FATAL_FAILURE(WinByCheat());
    ASSERT_NO_FATAL_FAILURE(EndDialogLeavesForTheMap(5));
    ASSERT_NO_FATAL_FAILURE(MapShowsTheMedals());

    ProfileKeepsTheRun();
    ExpectNoErrorLines();
}

} // namespace
} // namespace game::test
