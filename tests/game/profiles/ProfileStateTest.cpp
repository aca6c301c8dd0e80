/*
 * Checks how a profile state and its nested parts are stored: the text of a new profile, deep
 * nesting through a save and a load, the keys that each kind of state writes, and how a level
 * finds its record in the saved list. The file tests fill the state inside a checksum-protected
 * wrapper, save it through the fixture and compare the text or load it into a second wrapper. The
 * other two build their states directly in memory.
 */
#include "profiles/ProfileState.h"

#include "Game/levels/LevelState.h"
#include "game/SaveStateSamples.h"
#include "game/StateFileFixture.h"
#include "game/StateKeys.h"
#include "profiles/states/SavesManager.h"

#include "gamestate/statebase/CrcProtectedState.h"

#include "support/GoldenText.h"
#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game
{
namespace
{

using ProfileFile = gamestate::CCrcProtectedState<CProfileState>;

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class ProfileStateTest : public test::StateFileFixture
{
};

TEST_F(ProfileStateTest, NewProfileWritesTheGoldenAndReadsItBack)
{
    ProfileFile saved("state");
    test::FillNewProfile(saved.GetBaseState());
    // The whole text is compared, so a changed default or a new key in a fresh profile needs the
    // golden file updated too.
    EXPECT_TRUE(vx::test::MatchesGoldenText("savestate/profile_new.json", SaveAndResave(saved)));
}

TEST_F(ProfileStateTest, NestedProgressStickersAndWideNamesSurviveASaveAndLoad)
{
    ProfileFile saved("state");
    CProfileState& state = saved.GetBaseState();
    test::FillNewProfile(state);
    // The name mixes a letter outside ASCII with a character that takes two UTF-16 units, so a
    // conversion that handles units one by one would damage it.
    state.m_Name = gamestate::marshal::WideText(u"J\u00F6rg \U0001F404");
    CTutorialStepState& step = state.m_Tutorial.m_Steps.Add();
    step.m_Complete = true;
    CGameEventState& condition = step.m_Conditions.Add();
    // Events nest in themselves. The condition has quantity 2 and two children: the first has
    // quantity 1, the second holds a child of its own with quantity 3.
    condition.m_RealQuantity = 2;
    condition.m_Events.Add().m_RealQuantity = 1;
    condition.m_Events.Add().m_Events.Add().m_RealQuantity = 3;
    state.m_Dialogues.m_Dialogues.Add().m_Triggers.Add().m_RealQuantity = 4;
    CStickerItemState& sticker = state.m_Stickers.Add();
    sticker.m_Id = 12;
    sticker.m_Collected = true;
    state.m_StickerGroups.Add().m_GroupId = 3;
    state.m_Achievements.Add().m_Id = vx::IdString("award2");
    state.m_Shop.m_Items.Add().m_Id = vx::IdString("house_1");
    SaveAndResave(saved);

    // A second wrapper starts without these values, so what is read below can only come from the
    // file.
    ProfileFile loaded("state");
    // A failed load has to end the test here, because the lines below index into lists that would
    // then be empty.
    ASSERT_EQ(loaded.Load(File()), gamestate::LoadOk);
    const CProfileState& read = loaded.GetBaseState();
    EXPECT_EQ(read.m_Name.Get().Text(), u"J\u00F6rg \U0001F404");
    const CGameEventState& readCondition =
        *read.m_Tutorial.m_Steps.GetElements()[0]->m_Conditions.GetElements()[0];
    EXPECT_EQ(readCondition.m_RealQuantity.Get(), 2);
    // This follows the second child to its only child, which shows that both order and depth
    // survive.
    EXPECT_EQ(readCondition.m_Events.GetElements()[1]->m_Events.GetElements()[0]->m_RealQuantity.Get(), 3);
    EXPECT_EQ(read.m_Stickers.GetElements()[0]->m_Id.Get(), 12);
}

TEST_F(ProfileStateTest, EveryStateSavesTheKeysOfItsTable)
{
    const ProfileFile file("state");
    const CProfileState& profile = file.GetBaseState();
    const CLevelItemState level;
    const CAchievementItemState achievement;
    const CTutorialStepState step;
    const CDialogueState dialogue;
    const CShopItemState shopItem;
    const CStickerItemState sticker;
    const CStickerGroupState stickerGroup;
    const CGameEventState event;
    // The tutorial, dialogues and shop states are taken from the profile that owns them; list
    // elements are constructed alone, since a new profile need not contain any. A key added to or
    // renamed in a state has to be changed here as well.
    test::ExpectTableKeys({
        {"profile",
         profile,
         {"name", "uid", "new", "last_level", "complete_levels_count", "music_vol", "sound_vol",
          "system_cursors", "comics_shown", "stickers", "sticker_groups", "achievements", "levels",
          "tutorial", "dialogues", "shop"}},
        {"level", level, {"progress", "complete", "best_time", "prize", "tokens"}},
        {"achievement", achievement, {"tokens_collected", "progress", "id", "is_shown"}},
        {"tutorial", profile.m_Tutorial, {"magic", "complete", "steps"}},
        {"step", step, {"complete", "conditions", "actions"}},
        {"dialogues", profile.m_Dialogues, {"magic", "complete", "dialogues"}},
        {"dialogue", dialogue, {"complete", "triggers"}},
        {"shop", profile.m_Shop, {"stars", "tokens", "coins", "items"}},
        {"shop item", shopItem, {"id", "upgrade"}},
        {"sticker",
         sticker,
         {"id", "collected", "show_on_map", "level_to_show", "games_left", "shown_in_game"}},
        {"sticker group", stickerGroup, {"group_id", "tokens_collected"}},
        {"event", event, {"real_quantity", "events"}},
    });
}

TEST_F(ProfileStateTest, LevelRecordsReadTheLastItemOfTheirNumber)
{
    gamestate::CSavableContainer<CLevelItemState> items(nullptr, "levels");
    struct SItem
    {
        int progress;
        bool complete;
        int bestTime;
        int prize;
        int tokens;
    };
    // The first number is the level. 0 and 91 lie outside the levels 1 to 90, and their 9 tokens
    // would stand out if they were read into a record. Level 3 appears twice, with best times 200
    // and then 150.
    const SItem written[] = {
        {0, true, 10, 2, 9}, {91, true, 10, 2, 9}, {3, true, 200, 1, 1}, {3, true, 150, 2, 2}};
    for (const SItem& w : written)
    {
        CLevelItemState& item = items.Add();
        item.m_Progress = w.progress;
        item.m_Complete = w.complete;
        item.m_BestTime = w.bestTime;
        item.m_Prize = w.prize;
        item.m_Tokens = w.tokens;
    }

    CLevelState third(3);
    // Read goes by the record's own number, not by the position in the list. Both items for level
    // 3 match and the later one counts, giving 150, prize 2 and 2 tokens.
    third.Read(items);
    EXPECT_TRUE(third.m_Complete);
    EXPECT_EQ(third.m_BestTime, 150);
    EXPECT_EQ(third.m_Prize, 2);
    EXPECT_EQ(third.m_Tokens, 2);

    CLevelState first(1);
    // No item has number 1, so the record keeps its number and its unplayed values.
    first.Read(items);
    EXPECT_FALSE(first.m_Complete);
    EXPECT_EQ(first.m_BestTime, NoBestTime);
    EXPECT_EQ(first.m_Number, 1);
}

} // namespace
} // namespace game
