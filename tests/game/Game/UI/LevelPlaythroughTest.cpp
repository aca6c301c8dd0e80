/*
 * Plays level 1 from the main menu to the map and back as a player would, by clicking widgets and
 * scene positions, and compares the picture with golden images on the way. Each stage waits for
 * the window or state that the next click needs, so the steps cannot be reordered. The time and
 * coins at the win are kept and compared at the end with a profile read again from disk.
 */
#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/UI/EndLevelDialog.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/StartLevelDialog.h"
#include "Game/levels/LevelGoal.h"
#include "Game/objects/Product.h"
#include "MainMenu/MainMenuWindow.h"
#include "map/MapMissionObject.h"
#include "map/MapView.h"
#include "map/MapWindow.h"
#include "map/StartLevelWindow.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "game/PlaythroughFixture.h"

#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

class LevelPlaythrough : public CPlaythroughFixture
{
protected:
    // The comics count as already shown, so the way from the menu leads to the map.
    LevelPlaythrough() : CPlaythroughFixture({.m_ComicsShown = true}) {}
};

TEST_F(LevelPlaythrough, AFreshPlayerWinsLevelOneWithGoldFromTheMapAndTheProfileKeepsTheResult)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    // The level's own definition supplies the gold time and prize compared below, so those checks
    // follow its data.
    const CLevelInfo& level = m_Levels.Get(1);

    // (1) Play: the loading dialog, then the map; its first marker opens the start-level window, whose
    // "play" opens level 1's start dialog over its window.
    ASSERT_TRUE(m_Player.Click(*m_Menu, "play_button"));
    ASSERT_TRUE(m_Player.WaitFor([&] { return dynamic_cast<CMapWindow*>(Top()) != nullptr; }, kMinute))
        << "the loading dialog gives way: ";
    // The wait above has just proved the type, so a static cast is enough.
    auto* map = static_cast<CMapWindow*>(Top());
    // A condition that is never true turns WaitFor into a plain wait of the given length; its
    // result is false by design and is ignored.
    m_Player.WaitFor([] { return false; }, 10); // the markers join the scene
    const CMapMissionObject* first = map->GetMapView().GetMarker(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), CMapMissionObject::StateOpen);
    // The marker is an object of the map's scene and not a widget, so its place is converted to
    // screen coordinates for the click.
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
    // This reference belongs to the level window, so it may be used only until the end dialog's
    // button closes that window.
    CLevelView& view = Level()->GetLevelView();
    ASSERT_TRUE(m_Player.WaitFor([&] { return view.IsStarted(); }, kMinute));
    EXPECT_TRUE(m_Player.WaitFor([&] { return view.Objects().GetAnimals().size() == 2; }, kMinute));
    EXPECT_TRUE(MatchesGolden("level_hud"));

    // (3) Two chickens bought, then the first egg gathered.
    ASSERT_TRUE(m_Player.Click(*Level(), "buy_chicken_button"));
    ASSERT_TRUE(m_Player.Click(*Level(), "buy_chicken_button"));
    // Checked before any product is gathered, so the figure shows the two purchases alone.
    EXPECT_EQ(view.GetCoinsCount(), 50);
    ASSERT_TRUE(m_Player.WaitFor([&] { return !view.Objects().GetGroundProducts().empty(); }, kMinute));
    m_Player.WaitFor([] { return false; }, 30); // the egg settles
    EXPECT_TRUE(MatchesGolden("playthrough_egg"));
    // The click goes to the position of the product's image, which is what stands on the screen.
    const CProduct* egg = *view.Objects().GetGroundProducts().begin();
    ASSERT_NE(egg->GetImage(), nullptr);
    const vx::core::CVector2 at = egg->GetImage()->GetPosition();
    m_Player.ClickAt(view.SceneToScreen(at.X, at.Y));

    // (4) Every goal met: the end dialog shows gold.
    ASSERT_TRUE(m_Player.WaitFor([&] { return dynamic_cast<CEndLevelDialog*>(Top()) != nullptr; }, kMinute))
        << "goals: "
        << [&]
    {
        // Runs only when the wait has failed, and lists each goal's type, value and state to show
        // which one was not met.
        std::string text;
        for (const CLevelGoal& goal : view.GetGoals().Get())
            text += std::to_string(goal.m_Type) + "=" + std::to_string(goal.m_Value) +
                    (goal.m_Done ? " done; " : "; ");
        return text;
    }();
    // Copied now, because the level view is gone once the map returns.
    const int seconds = view.GetClock().GetSeconds();
    const int coins = view.GetCoinsCount();
    // A slower win would not be gold, and the medal, prize and token checks below would fail with
    // it.
    EXPECT_LE(seconds, level.GetGoldTime());
    m_Player.WaitFor([] { return false; }, 120); // its clips
    EXPECT_TRUE(MatchesGolden("playthrough_end"));

    // (5) Its button: back on the map, level 1 with its gold medal, level 2 open.
    ASSERT_TRUE(m_Player.Click(*Top(), "continue_button"));
    // Compared by pointer: the same map window comes back, so the markers read below are those of
    // the map clicked at the start.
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
    // 2 stands for gold in the record; the amount paid is the separate number of stars below.
    EXPECT_EQ(record.m_Prize, 2);
    EXPECT_EQ(record.m_BestTime, seconds);
    // The first gold win raises the record's count from 0 to 1, and the purse gets its token as
    // well.
    EXPECT_EQ(record.m_Tokens, 1);
    EXPECT_EQ(player.GetShop().GetMoney().GetStars(), level.GetGoldPrize());
    EXPECT_EQ(player.GetShop().GetMoney().GetTokens(), 1);
    // The player began with an empty shop purse, so it holds just twice the coins left: 30 left
    // would give 60.
    EXPECT_EQ(player.GetShop().GetCoins(), 2 * coins);
    EXPECT_FALSE(reloaded.m_ProfileDamaged);
    ExpectNoErrorLines();
}

} // namespace
} // namespace game::test
