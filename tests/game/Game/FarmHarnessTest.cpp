/*
 * Checks the harness through its public calls: the level clock and its deltas, the transcript, the
 * save file, entering a level twice, and the tables it leaves behind. Each test builds its own
 * harness with seed 7; those that play enter a level, run frames until a condition holds or a
 * count is reached, and compare what was recorded. Small inline documents serve where the numbers
 * must be known, the sample and built farms where a full scene is needed.
 */
#include "FarmHarness.h"

#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/pets/Enemy.h"
#include "Game/service/Well.h"
#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace game::test
{
namespace
{

// Level 1 with one goal not met and nothing to drop: it starts and its clock runs.
SFarmContent QuietLevel()
{
    // No scene objects and no game folder are given, so the level runs over a scene without
    // objects. The StartMoney of 120 and the buy_cost of 100 are the values the tests below read
    // back.
    SFarmContent content;
    content.m_Files = {
        {"levels", R"(<Levels><Levels><level Name="1" StartMoney="120"><Goals><goal Type="32" Val="5"/></Goals>
                      </level></Levels></Levels>)"},
        {"goals", R"(<Goals><goal type="32" image="goal_animals" name="animals" tip="more animals"/></Goals>)"},
        {"products", "<products/>"},
        {"pets", R"(<pets><chicken type="0"><sale_item type="1000" name="chicken" buy_cost="100"/></chicken></pets>)"},
        {"houses", "<houses/>"},
    };
    return content;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(FarmHarness, AHundredFramesOfSixteenMsMakeTheLevelClock1600AndTheFirstDeltaIsZero)
{
    CFarmHarness harness(QuietLevel(), 7);
    harness.Enter(1);
    for (int frame = 0; frame < 100; ++frame)
        harness.Step(16);
    // The clock has taken 100 advances, but the updates saw 99 of them: their deltas add up to
    // 1584, as the last advance comes after the last update.
    EXPECT_EQ(harness.LevelTime(), 1600);
    ASSERT_EQ(harness.FrameDeltas().size(), 100u);
    // Logic runs before time: the first update sees no time at all, each later one its frame before.
    EXPECT_EQ(harness.FrameDeltas().front(), 0);
    EXPECT_EQ(harness.FrameDeltas()[1], 16);
    EXPECT_EQ(harness.FrameDeltas().back(), 16);
}

TEST(FarmHarness, TheTranscriptHoldsTheWindowsCallsAndTheHubsEventsAtTheLevelClock)
{
    CFarmHarness harness(QuietLevel(), 7);
    harness.Enter(1);
    harness.RunUntil([&] { return Contains(harness.Transcript(), "window OpenStartLevelDialog"); });
    harness.Step(16);
    const std::vector<std::string> lines = harness.TakeTranscript();
    EXPECT_TRUE(Contains(lines, "harness enter 1"));
    EXPECT_TRUE(Contains(lines, "window FillGoalsTable 1"));
    EXPECT_EQ(harness.View()->GetCoinsCount(), 120);
    EXPECT_TRUE(harness.TakeTranscript().empty());
}

TEST(FarmHarness, OnTheSampleFarmPlayBeginsAndTheFirstSaveIsSeenAFrameLaterThenTheLeaveSavesToo)
{
    CFarmHarness harness(SampleFarmContent(), 7);
    std::vector<int64_t> saves;
    harness.m_OnSave = [&](int64_t frame, const std::filesystem::path& file) {
        EXPECT_TRUE(std::filesystem::exists(file));
        saves.push_back(frame);
    };
    CLevelView& view = harness.Enter(2);
    ASSERT_TRUE(harness.RunUntil([&] { return view.IsStarted(); }, 16, 1000));
    // GetFrame counts finished frames, so the frame that started the level has the number one
    // below it: after frames 0, 1 and 2 it answers 3, and started is 2.
    const int64_t started = harness.GetFrame() - 1;
    harness.Step(16);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], started + 1);
    EXPECT_TRUE(Contains(harness.Transcript(), "hub LevelStarted"));
    // Leave destroys the view, so the reference taken from Enter must not be used from here on.
    harness.Leave();
    EXPECT_EQ(saves.size(), 2u);
    EXPECT_EQ(harness.View(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(harness.LevelFile()));
}

// The built farm left and entered again keeps its pictures, as the game keeps its graphics factory: a
// predator dropped in afterwards shows and takes the click that builds its cage, and a click on the well
// after a planting fills it again, each time.
TEST(FarmHarness, ALevelEnteredAgainFindsItsPicturesForWhatDropsInAndForClicks)
{
    CFarmHarness harness(BuiltFarmContent(), 7);
    // Both entries must go through the same harness, as the graphics factory it keeps between them
    // is what is tested. Leave saves at the end of each round, so the second entry meets a level
    // already played.
    for (int entry = 1; entry <= 2; ++entry)
    {
        CLevelView& view = harness.Enter(4);
        ASSERT_TRUE(harness.RunUntil([&] { return view.IsStarted(); }, 16, 2000)) << entry;
        harness.Step(16);
        CWell* const well = CWell::Find(*view.GetScene());
        ASSERT_NE(well, nullptr);
        const vx::core::CVector2 grass = view.SceneToScreen(1100, 900);
        EXPECT_TRUE(view.OnMouseDown("", grass.X, grass.Y)) << entry;
        harness.Step(16);
        const vx::core::CVector2 pump = view.SceneToScreen(well->GetPosition().X, well->GetPosition().Y);
        EXPECT_TRUE(view.OnMouseDown("", pump.X, pump.Y)) << entry;

        // A level played before may hold enemies already, so the wait below looks for a growing
        // count and not for a first enemy.
        const size_t before = view.Objects().GetEnemies().size();
        view.SpawnEnemy(1, CEnemy::TypeBear);
        ASSERT_TRUE(harness.RunUntil([&] { return view.Objects().GetEnemies().size() > before; }, 16, 2000));
        CEnemy& bear = *view.Objects().GetEnemies().back();
        const qe::CImageObject* const picture = bear.GetCurrentImage();
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->GetImage(), nullptr) << entry;
        const vx::core::CVector2 at = view.SceneToScreen(picture->GetPosition().X, picture->GetPosition().Y);
        EXPECT_TRUE(view.OnMouseDown("", at.X, at.Y)) << entry;
        harness.Leave();
    }
}

TEST(FarmHarness, ItsTablesAreTheContentsAndAreEmptiedWhenItGoes)
{
    {
        CFarmHarness harness(QuietLevel(), 7);
        EXPECT_EQ(CGameTypes::Instance().GetPetItem(0).m_BuyCost, 100);
        EXPECT_EQ(harness.Levels().Get(1).GetStartMoney(), 120);
    }
    // The inner scope has ended the harness, whose destructor emptied the tables; the item's cost
    // now reads 0 instead of 100.
    EXPECT_EQ(CGameTypes::Instance().GetPetItem(0).m_BuyCost, 0);
}

} // namespace
} // namespace game::test

