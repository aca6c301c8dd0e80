/*
 * Tests the farm's well: the water each planting takes, the paid refill, the sprinkler of the top
 * level, upgrades and the saved state. The fixture starts a meadow level, and the tests then work
 * the well by clicks on the ground or on the well, or put it straight into a state with Restore.
 * Time passes only through the harness, so effects are read after a frame or after waiting for a
 * condition. Counts of hub messages and sounds run from the start of a level's harness, so later
 * checks include earlier events.
 */
#include "../MeadowLevel.h"

#include "Common/UI/ProgressBar.h"
#include "Game/AreaProduce.h"
#include "Game/LevelView.h"
#include "Game/service/Well.h"
#include "Game/states/WellState.h"
#include "Shop/Shop.h"

#include "qe/Scene.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/misc/Random.h"
#include "game/Shop/ShopItemLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace game::test
{
namespace
{

// Adds to the meadow level the questions about pictures and the shortcuts for water and coins that
// the well tests share. Play has to come first, because the helpers use the view and the well it
// provides.
class FarmWell : public CMeadowLevel
{
protected:
    bool Shown(const char* id) const
    {
        const qe::CSceneObject* object = m_View->GetScene()->FindObject(vx::IdString(id));
        return object && !object->HasAnyFlag(qe::CSceneObject::FlagHidden);
    }
    // The label and its icon must be in the scene, as neither lookup is checked here. The icon
    // shows while a refill can be bought and is hidden while the well fills.
    bool PriceIconShown() const
    {
        const qe::CGroupObject* label = m_View->GetScene()->GetGroupObject(vx::IdString("well_label"));
        return !label->FindChild(vx::IdString("icon"))->HasAnyFlag(qe::CSceneObject::FlagHidden);
    }
    bool BalanceArrowShown() const
    {
        const qe::CGroupObject* balance = m_View->GetScene()->GetGroupObject(vx::IdString("balance"));
        return !balance->FindChild(vx::IdString("balance_arrow"))->HasAnyFlag(qe::CSceneObject::FlagHidden);
    }
    // Puts the well into a state without playing up to it. The values go through RestoreState, so
    // they are brought into range like those of a real save.
    void Restore(int level, float volume, int autoState)
    {
        CWellState state(nullptr, vx::IdString("level_well"));
        state.m_WellUpgrade = level;
        state.m_WellVolume = volume;
        state.m_WellAutostate = autoState;
        m_Well->RestoreState(state);
    }
    // Coins down to the amount.
    void SetCoins(int coins) { m_View->AddCoins(coins - m_View->GetCoinsCount()); }
};

TEST_F(FarmWell, EachPlantingTakesItsWaterUntilTheEmptyWellRefusesWithTheHint)
{
    Play();
    EXPECT_EQ(m_Well->GetVolume(), 100.0f);
    ASSERT_NE(m_Well->GetProgressBar(), nullptr);
    // A planting takes 30, but the last one needs only some water: with 10 left it still grows
    // grass and the volume stops at 0, not at -20.
    const std::vector<float> volumes = {70.0f, 40.0f, 10.0f, 0.0f};
    size_t tiles = 0;
    for (const float volume : volumes)
    {
        m_Harness->Click(600.0f, 1000.0f);
        EXPECT_EQ(m_Well->GetVolume(), volume);
        EXPECT_EQ(m_Well->GetProgressBar()->m_Value, static_cast<uint32_t>(volume));
        EXPECT_GT(m_Area->GetTiles().size(), tiles);
        tiles = m_Area->GetTiles().size();
    }
    EXPECT_TRUE(PriceIconShown());
    EXPECT_EQ(m_Well->GetProgressBar()->m_Value, 0u);
    // Running dry is not enough for the hint: the arrow, the message and the sound wait for the
    // next planting that is refused.
    EXPECT_FALSE(Shown("well_arrow"));
    EXPECT_EQ(Count("hub WellEmpty"), 0);
    m_Harness->Click(600.0f, 1000.0f);
    EXPECT_EQ(m_Area->GetTiles().size(), tiles);
    EXPECT_EQ(Count("hub WellEmpty well"), 1);
    EXPECT_EQ(Count("PlaySound fool_action"), 1);
    EXPECT_TRUE(Shown("well_arrow"));
}

TEST_F(FarmWell, APaidRefillTakesFourStepsOfTwentyFiveAndEndsAtExactlyAHundred)
{
    Play();
    // Water left: a click does nothing.
    Restore(1, 10.0f, 0);
    EXPECT_TRUE(m_Well->OnClick(m_Well->GetPosition()));
    EXPECT_FALSE(m_Well->IsFilling());
    EXPECT_EQ(m_View->GetCoinsCount(), 100);

    Restore(1, 0.0f, 0);
    EXPECT_TRUE(m_Well->OnClick(m_Well->GetPosition()));
    m_Harness->Step(16);
    // The refill costs 19, so 100 coins become 81. They are taken when the filling starts, not
    // when it ends.
    EXPECT_EQ(m_View->GetCoinsCount(), 81);
    EXPECT_TRUE(m_View->Flags().m_WellClicked);
    EXPECT_EQ(Count("PlaySound action_well_water"), 1);
    EXPECT_TRUE(m_Well->IsFilling());
    EXPECT_FALSE(PriceIconShown());
    // While it fills, planting and clicking wait.
    EXPECT_FALSE(m_Well->TakeWater());
    // A click during the filling must not charge a second time.
    m_Well->OnClick(m_Well->GetPosition());
    EXPECT_EQ(m_View->GetCoinsCount(), 81);
    std::vector<float> seen;
    ASSERT_TRUE(m_Harness->RunUntil(
        [&]
        {
            // The volume is noted before the end of the filling is checked, so the final 100 is in
            // the list even if it arrives on the last frame.
            if (seen.empty() || seen.back() != m_Well->GetVolume())
                seen.push_back(m_Well->GetVolume());
            return !m_Well->IsFilling();
        },
        16, 100));
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 25.0f, 50.0f, 75.0f, 100.0f}));
    EXPECT_EQ(m_Well->GetVolume(), 100.0f);
    ASSERT_NE(m_Well->GetProgressBar(), nullptr);
    EXPECT_EQ(m_Well->GetProgressBar()->m_Value, 100u);
}

TEST_F(FarmWell, WithoutCoinsTheRefillIsRefusedAndTheMoneyPanelsArrowShows)
{
    Play();
    Restore(1, 0.0f, 0);
    // One coin less than the price of 19.
    SetCoins(18);
    m_Well->OnClick(m_Well->GetPosition());
    m_Harness->Step(16);
    EXPECT_FALSE(m_Well->IsFilling());
    EXPECT_EQ(m_Well->GetVolume(), 0.0f);
    EXPECT_EQ(m_View->GetCoinsCount(), 18);
    EXPECT_TRUE(BalanceArrowShown());
    EXPECT_EQ(Count("PlaySound fool_action"), 1);
}

TEST_F(FarmWell, TheSprinklerPlantsAndChargesEveryProduceTimeAndWaitsWithoutCoins)
{
    Play();
    m_Well->SetUpgradeLevel(4);
    ASSERT_TRUE(m_Well->IsAuto());
    EXPECT_EQ(m_Well->GetProduceTime(), 6000);
    // An automatic well gives no water to plantings by hand.
    EXPECT_FALSE(m_Well->TakeWater());
    const int32_t on = Now();
    m_Well->OnClick(m_Well->GetPosition());
    ASSERT_EQ(m_Well->GetAutoState(), 1);
    m_Harness->Step(16);
    EXPECT_EQ(Count("PlaySound action_well_auto"), 1);
    // Two periods of 6000 ms are 750 frames of 16 ms, inside the limit of 1000 frames.
    ASSERT_TRUE(m_Harness->RunUntil([&] { return Count("hub GrassGrown") == 2; }, 16, 1000));
    // Each period may end up to a frame late, so the bound allows three frames, 48 ms, on top of
    // the 12000.
    EXPECT_GT(Now() - on, 2 * 6000);
    EXPECT_LE(Now() - on, 2 * 6000 + 3 * 16);
    EXPECT_EQ(m_View->GetCoinsCount(), 100 - 2 * 19);

    // Short of coins it waits at frame 0, trying every frame.
    SetCoins(18);
    // This passes the end of the period with 18 coins, one short. The picture is stopped and no
    // grass is added.
    m_Harness->Step(6100);
    m_Harness->Step(16);
    m_Harness->Step(16);
    EXPECT_EQ(Count("hub GrassGrown"), 2);
    EXPECT_TRUE(m_Well->GetCurrentImage()->m_Stopped);
    // With exactly the price the waiting planting goes through within two frames, without another
    // 6000 ms, and leaves 0 coins.
    SetCoins(19);
    m_Harness->Step(16);
    m_Harness->Step(16);
    EXPECT_EQ(Count("hub GrassGrown"), 3);
    EXPECT_EQ(m_View->GetCoinsCount(), 0);

    // Switched off it stands still; switching on without the price shows the money panel's arrow.
    m_Well->OnClick(m_Well->GetPosition());
    EXPECT_EQ(m_Well->GetAutoState(), 0);
    m_Well->OnClick(m_Well->GetPosition());
    EXPECT_EQ(m_Well->GetAutoState(), 0);
    m_Harness->Step(16);
    EXPECT_TRUE(BalanceArrowShown());
    // The one refused sound comes from switching on without coins. The sprinkler's own waiting
    // above made none.
    EXPECT_EQ(Count("PlaySound fool_action"), 1);
}

TEST_F(FarmWell, InstantGrassGrowsNineToFourteenPatches)
{
    // The number of patches is 9 plus 0 to 5. A draw of 5 gives 14, and the larger draw of 11
    // still gives no more than 14.
    for (const auto& [draw, patches] : std::vector<std::pair<int, int>>{{0, 9}, {5, 14}, {11, 14}})
    {
        SCOPED_TRACE(draw);
        Play();
        // The draw is set after Play, so that nothing drawn during the start of the level can use
        // it up.
        vx::misc::GiveDraws({draw});
        m_Well->GrowInstantGrass();
        EXPECT_EQ(Count("hub GrassGrown"), patches);
        // The harness is thrown away so that the next case counts its patches from zero.
        m_Harness.reset();
    }
}

TEST_F(FarmWell, TheDropInRaisesWellUpgradedOnceAndABoughtLevelMovesGoalThirty)
{
    Play();
    EXPECT_EQ(Count("hub WellUpgraded well"), 1);
    // The well's landing plays it twice, the depot's once.
    EXPECT_EQ(Count("PlaySound house_landing"), 3);
    // The drop-in raises the same message as an upgrade but leaves the goal at 0; only DoUpgrade
    // moves it.
    EXPECT_EQ(m_View->GetGoals().Get()[0].m_Value, 0);
    EXPECT_EQ(m_Well->GetLevel(), 1);
    m_Well->DoUpgrade();
    EXPECT_EQ(m_Well->GetLevel(), 2);
    EXPECT_EQ(m_View->GetGoals().Get()[0].m_Value, 1);
    EXPECT_EQ(Count("hub WellUpgraded well"), 2);
    EXPECT_EQ(m_Well->GetUpgradeCost(), 60);
    // The water and its price stay those of the level below where the level names none.
    EXPECT_EQ(m_Well->GetDeltaWater(), 30.0f);
}

// The shop's "well" level lets the well go that many levels above the first, and no further.
TEST_F(FarmWell, TheShopsWellLevelUnlocksTheNextLevelsUpgrade)
{
    SFarmContent content = MeadowContent();
    // The shop has to be filled before Play. A shop level of 1 allows one step above the first, so
    // level 2 is reached and level 3 stays locked.
    content.m_FillShop = [](CShop& shop) { SetItemLevel(shop, "well", 1); };
    Play(content);
    EXPECT_TRUE(m_Well->IsUpgradeUnlocked());
    m_Well->DoUpgrade();
    EXPECT_EQ(m_Well->GetLevel(), 2);
    EXPECT_FALSE(m_Well->IsUpgradeUnlocked());
}

TEST_F(FarmWell, ARestoredLevelDropsTheWellInAgainWithItsWaterAndLevelAndNoGoal)
{
    Play();
    m_Well->DoUpgrade();
    m_Harness->Click(600.0f, 1000.0f);
    ASSERT_EQ(m_View->GetGoals().Get()[0].m_Value, 1);
    m_Harness->Step(16);
    m_Harness->Leave();
    m_View = &m_Harness->Enter(1);
    ASSERT_TRUE(m_Harness->RunUntil([&] { return m_View->IsStarted(); }, 16, 1000));
    // The well and the meadow are looked up again, since the pointers from before belong to the
    // view that was left.
    m_Well = CWell::Find(*m_View->GetScene());
    m_Area = CAreaProduce::Find(*m_View->GetScene());
    // Play may start before the well has landed, so the landing is waited for separately.
    ASSERT_TRUE(m_Harness->RunUntil([&] { return m_Well->IsLanded(); }, 16, 1000));
    EXPECT_EQ(m_Well->GetLevel(), 2);
    // The one planting before leaving took 30 of 100, and its nine tiles come back with it.
    EXPECT_EQ(m_Well->GetVolume(), 70.0f);
    EXPECT_EQ(m_Area->GetTiles().size(), 9u);
    EXPECT_EQ(m_View->GetGoals().Get()[0].m_Value, 1);
    // One message from the first drop-in, one from DoUpgrade and one from the second drop-in. The
    // goal still stays at 1.
    EXPECT_EQ(Count("hub WellUpgraded well"), 3);
}

TEST_F(FarmWell, ANumberOutOfRangeKeepsTheOneBeforeWithALine)
{
    SFarmContent content = MeadowContent();
    const std::string level2 = R"(<upgrade_02 cost="60"/>)";
    // The text must stand in the config exactly like this: if it is not found, replace throws
    // std::out_of_range.
    content.m_Config.replace(content.m_Config.find(level2), level2.size(),
                             R"(<upgrade_02 delta_water="0" fill_cost="-5" cost="-1" produce_time="-20"/>)");
    Play(content);
    m_Well->DoUpgrade();
    // Level 2 keeps the values of level 1 for each refused number: 30 water, a price of 19 and an
    // upgrade cost of 40.
    EXPECT_EQ(m_Well->GetDeltaWater(), 30.0f);
    EXPECT_EQ(m_Well->GetFillCost(), 19);
    EXPECT_EQ(m_Well->GetUpgradeCost(), 40);
    // Each refused number leaves exactly one line in the log. The space after "delta_water 0 "
    // keeps the search from matching a longer number.
    for (const char* key : {"delta_water 0 ", "fill_cost -5", "cost -1", "produce_time -20"})
        EXPECT_EQ(m_Harness->Log().CountContaining(key), 1u) << key;
    m_Harness->Click(600.0f, 1000.0f);
    EXPECT_EQ(m_Well->GetVolume(), 70.0f);
}

TEST_F(FarmWell, ASavedWellIsBroughtIntoRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        int level;
        float volume;
        int autoState;
        int wantLevel;
        float wantVolume;
        int wantAuto;
    };
    // Levels are held to 1 to 4, finite volumes to 0 to 100 and the switch to 0 or 1. A volume
    // that is not finite gives a full well, so even minus infinity ends at 100, while -5 ends at
    // 0.
    const std::vector<Case> cases = {
        {2, 55.0f, 1, 2, 55.0f, 1}, {9, 250.0f, 7, 4, 100.0f, 1}, {0, -5.0f, -1, 1, 0.0f, 0},
        {-3, nan, 0, 1, 100.0f, 0}, {4, inf, 1, 4, 100.0f, 1},    {1, -inf, 0, 1, 100.0f, 0},
    };
    Play();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        Restore(c.level, c.volume, c.autoState);
        EXPECT_EQ(m_Well->GetLevel(), c.wantLevel);
        EXPECT_EQ(m_Well->GetVolume(), c.wantVolume);
        EXPECT_EQ(m_Well->GetAutoState(), c.wantAuto);
        CWellState saved(nullptr, vx::IdString("level_well"));
        // Saving writes the corrected values: the 9 and 250 of the second row are saved as 4 and
        // 100.
        m_Well->SaveState(saved);
        EXPECT_EQ(saved.m_WellUpgrade.Get(), c.wantLevel);
        EXPECT_EQ(saved.m_WellVolume.Get(), c.wantVolume);
    }
}

} // namespace
} // namespace game::test
