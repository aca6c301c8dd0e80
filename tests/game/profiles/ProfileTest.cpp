/*
 * Tests how a profile is saved, loaded, reset and refused, using real files under the fixture's
 * user data folder. Several tests write a profile.json with WriteProfile, whose callback edits the
 * state that goes into the file, then load it with LoadFrom and compare the profile with what was
 * put in. The class below counts load and save events, and values the profile rejects are seen
 * through the assertions and messages collected in m_Log.
 */
#include "game/profiles/ProfileFixture.h"

#include "Core/GameEvents.h"

#include "support/GoldenText.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game
{
namespace
{

class ProfileTest : public test::ProfileFixture
{
protected:
    // Counts ProfileLoaded and ProfileSaved while the test runs.
    ProfileTest()
    {
        // The handlers ignore which profile they are given, so events of every profile object in a
        // test add to the same count.
        CGameEvents::Instance().ProfileLoaded.Subscribe(this, [this](CProfile*) { ++m_Loaded; });
        CGameEvents::Instance().ProfileSaved.Subscribe(this, [this](CProfile*) { ++m_Saved; });
    }
    // The handlers capture this, and the shared CGameEvents instance outlives the fixture. Without
    // this call, a load in a later test would run a handler on a destroyed object.
    ~ProfileTest() override { CGameEvents::Instance().UnsubscribeAll(this); }

    int m_Loaded = 0;
    int m_Saved = 0;
};

TEST_F(ProfileTest, NewProfileSavedOnceIsTheNewProfileFile)
{
    // A fixed name and id keep the written text the same on each run, which the comparison with
    // the golden file needs.
    CProfile profile(PathOf(m_UserData), CProfile::Name(u"Player"), CUid("k3v9x0qa"));
    EXPECT_TRUE(profile.IsNew());
    ASSERT_TRUE(profile.SaveTo(PathOf(FolderOf("k3v9x0qa"))));

    // The first successful save is what ends the new state; the constructor alone leaves IsNew
    // true, as checked above.
    EXPECT_FALSE(profile.IsNew());
    EXPECT_EQ(m_Saved, 1);
    EXPECT_TRUE(vx::test::MatchesGoldenText("savestate/profile_new.json",
                                            vx::test::ReadTextFile(FolderOf("k3v9x0qa") / "profile.json")));
}

TEST_F(ProfileTest, LoadMatchesLevelsByNumber)
{
    WriteProfile("lvl00007",
                 [](CProfileState& state)
                 {
                     state.m_Levels.Clear();
                     // Level 7 is left out, so the records after it sit one place earlier than
                     // their numbers suggest. A load that matched by position would give level 7
                     // the data of level 8, with a best time of 108.
                     for (int n = 1; n <= 61; ++n)
                     {
                         if (n == 7)
                             continue;
                         CLevelState record(n);
                         record.m_Complete = true;
                         record.m_BestTime = 100 + n;
                         record.Write(state.m_Levels);
                     }
                     // The numbers 91 and 0 lie just outside the accepted range of 1 to 90. Both
                     // records are complete, so they would raise the counts below if the load took
                     // them.
                     CLevelState outside(91);
                     outside.m_Complete = true;
                     outside.Write(state.m_Levels);
                     CLevelState zero(0);
                     zero.m_Complete = true;
                     zero.Write(state.m_Levels);
                 });
    CProfile profile(PathOf(m_UserData));
    ASSERT_TRUE(profile.LoadFrom(PathOf(FolderOf("lvl00007"))));

    EXPECT_EQ(m_Loaded, 1);
    const CLevelState seventh = profile.GetLevelInfo(7);
    // A level with no record in the file keeps its own number and the values of an unplayed level.
    EXPECT_EQ(seventh.m_Number, 7);
    EXPECT_FALSE(seventh.m_Complete);
    EXPECT_EQ(seventh.m_BestTime, NoBestTime);
    EXPECT_EQ(profile.GetLevelInfo(61).m_BestTime, 161);
    // Records 1 to 61 without 7 make 60 complete levels. GetCompletedLevelsCount leaves out level
    // 61 and gives 59, while GetCompleteLevelsCount includes it and gives 60.
    EXPECT_EQ(profile.GetCompletedLevelsCount(), 59);
    EXPECT_EQ(profile.GetCompleteLevelsCount(), 60);
    EXPECT_EQ(profile.GetName().Text(), u"Saved");
}

TEST_F(ProfileTest, CompletedLevelsCountOnlyTheMapsSixty)
{
    CProfile profile(PathOf(m_UserData), CProfile::Name(u"P"), CUid("aaaaaaaa"));
    for (int n = 1; n <= 61; ++n)
    {
        // The record is fetched, changed and set again, so its number and other values stay as the
        // profile had them.
        CLevelState record = profile.GetLevelInfo(n);
        record.m_Complete = true;
        profile.SetLevelInfo(n, record);
    }
    EXPECT_EQ(profile.GetCompletedLevelsCount(), 60);
    EXPECT_EQ(profile.GetCompleteLevelsCount(), 61);

    // Both calls use a number outside 1 to 90. Each is logged as one assertion and the test goes
    // on, and reading level 0 still returns a record, with number 0.
    profile.SetLevelInfo(91, CLevelState(91));
    EXPECT_EQ(profile.GetLevelInfo(0).m_Number, 0);
    EXPECT_EQ(m_Log.CountAssertions("_num > 0 && _num <= 90"), 1u);
    EXPECT_EQ(m_Log.CountAssertions("_num > 0 && _num <= LEVELS_COUNT"), 1u);
}

TEST_F(ProfileTest, NewFlagInTheFileResetsTheProfileAndDeletesItsLevelFiles)
{
    WriteProfile("newagain",
                 [](CProfileState& state)
                 {
                     // The flag contradicts the progress written beside it, and the flag wins:
                     // last level, coins and the won level 3 all fall back to their starting
                     // values.
                     state.m_New = true;
                     state.m_LastLevel = 12u;
                     state.m_Shop.m_Coins = 500;
                     state.m_Levels.Clear();
                     CLevelState won(3);
                     won.m_Complete = true;
                     won.Write(state.m_Levels);
                 });
    // Level 45 has no record in the state, so its file goes only if deletion follows the file
    // names in the folder or the level range, not the saved records. The text file shows that the
    // folder is not simply emptied.
    for (const char* name : {"3.json", "45.json", "keep.txt"})
        vx::test::WriteTextFile(FolderOf("newagain") / name, "x");

    CProfile profile(PathOf(m_UserData));
    ASSERT_TRUE(profile.LoadFrom(PathOf(FolderOf("newagain"))));

    EXPECT_TRUE(profile.IsNew());
    EXPECT_EQ(profile.GetLastLevel(), 1);
    EXPECT_EQ(profile.GetShop().GetCoins(), 0);
    EXPECT_FALSE(profile.GetLevelInfo(3).m_Complete);
    EXPECT_FALSE(std::filesystem::exists(FolderOf("newagain") / "3.json"));
    EXPECT_FALSE(std::filesystem::exists(FolderOf("newagain") / "45.json"));
    EXPECT_TRUE(std::filesystem::exists(FolderOf("newagain") / "keep.txt"));
}

TEST_F(ProfileTest, FailedLoadChangesNothingAndRaisesNothing)
{
    WriteProfile("stickers",
                 [](CProfileState& state)
                 {
                     state.m_Stickers.Add().m_Id = 4;
                     state.m_StickerGroups.Add().m_GroupId = 2;
                     state.m_Shop.m_Stars = 9;
                 });
    CProfile profile(PathOf(m_UserData));
    // This first load gives the profile known contents, so a later load that fails halfway would
    // show as a mix of the two files.
    ASSERT_TRUE(profile.LoadFrom(PathOf(FolderOf("stickers"))));
    ASSERT_EQ(m_Loaded, 1);

    WriteProfile("edited00",
                 [](CProfileState& state)
                 {
                     state.m_Stickers.Add().m_Id = 8;
                     state.m_Shop.m_Stars = 99;
                     state.m_Name = gamestate::marshal::WideText(u"Other");
                 });
    const std::filesystem::path edited = FolderOf("edited00") / "profile.json";
    std::string text = vx::test::ReadTextFile(edited);
    // The new text has the same 12 characters in length and remains well formed, so only the
    // changed value can cause the refusal. If the writer's spacing changed, find would return npos
    // and replace would throw.
    text.replace(text.find("\"stars\" : 99"), 12, "\"stars\" : 98");
    vx::test::WriteTextFile(edited, text);

    EXPECT_FALSE(profile.LoadFrom(PathOf(FolderOf("edited00"))));
    // The count is still 1 from the first load: a refused load raises no ProfileLoaded.
    EXPECT_EQ(m_Loaded, 1);
    EXPECT_EQ(profile.GetName().Text(), u"Saved");
    EXPECT_EQ(profile.GetShop().GetMoney().GetStars(), 9);
    ASSERT_EQ(profile.GetState().m_Stickers.Size(), 1u);
    EXPECT_EQ(profile.GetState().m_Stickers.GetElements()[0]->m_Id.Get(), 4);
    EXPECT_EQ(profile.GetState().m_StickerGroups.Size(), 1u);

    // The stickers of the last load are written back unchanged.
    ASSERT_TRUE(profile.SaveTo(PathOf(FolderOf("stickers"))));
    CProfile reloaded(PathOf(m_UserData));
    ASSERT_TRUE(reloaded.LoadFrom(PathOf(FolderOf("stickers"))));
    ASSERT_EQ(reloaded.GetState().m_Stickers.Size(), 1u);
    EXPECT_EQ(reloaded.GetState().m_Stickers.GetElements()[0]->m_Id.Get(), 4);
}

TEST_F(ProfileTest, ProgressOfAnotherKindOrSizeIsNotRestored)
{
    WriteProfile("progres5",
                 [](CProfileState& state)
                 {
                     // This value differs from the one the tutorial's check expects, so the
                     // tutorial part is skipped as a whole and its complete flag is not taken.
                     state.m_Tutorial.m_Magic = 20140518;
                     state.m_Tutorial.m_Complete = true;
                     state.m_Dialogues.m_Complete = true;
                     // One extra entry makes the saved size differ from the profile's own list.
                     // Only the entries are held back by this; the complete flag of the dialogues
                     // is still restored.
                     state.m_Dialogues.m_Dialogues.Add();
                     state.m_Shop.m_Coins = 75;
                 });
    CProfile profile(PathOf(m_UserData));
    ASSERT_TRUE(profile.LoadFrom(PathOf(FolderOf("progres5"))));

    EXPECT_EQ(m_Log.CountAssertions("magic == CSavesManager::Magics::Tutorial"), 1u);
    EXPECT_FALSE(profile.GetTutorial().IsComplete());
    EXPECT_EQ(m_Log.CountAssertions("size == m_Dialogues.size()"), 1u);
    EXPECT_TRUE(profile.GetDialogues().IsComplete());
    // A rejected part does not fail the load, and the shop is restored as usual.
    EXPECT_EQ(profile.GetShop().GetCoins(), 75);
}

TEST_F(ProfileTest, LevelFilesAreDeletedOnlyAsPlainFilesOfTheFolder)
{
    const std::filesystem::path folder = FolderOf("levels00");
    // A folder with the name of a level file: deletion must leave it and its contents alone.
    std::filesystem::create_directories(folder / "5.json");
    vx::test::WriteTextFile(folder / "5.json" / "inside.txt", "x");
    vx::test::WriteTextFile(folder / "6.json", "x");
    CProfile profile(PathOf(m_UserData), CProfile::Name(u"P"), CUid("levels00"));
    // The id matches an existing folder, yet the path is empty. A profile gets its folder from
    // SaveTo or LoadFrom, not from its id.
    EXPECT_TRUE(profile.GetLevelFilePath(6).IsEmpty());

    // Without a folder there is no path: nothing outside the save folder is touched.
    const std::filesystem::path outside = "/987654.json";
    // An empty folder joined to the file name with a separator would give exactly this path at the
    // root, so the file would vanish if the missing folder were not noticed.
    vx::test::WriteTextFile(outside, "keep");
    profile.DeleteLevelFile(987654);
    EXPECT_EQ(m_Log.CountContaining("without a folder is not deleted"), 1u);
    EXPECT_EQ(vx::test::ReadTextFile(outside), "keep");
    std::filesystem::remove(outside);

    ASSERT_TRUE(profile.SaveTo(PathOf(folder)));
    // SaveTo has now set the folder, so the same call that gave an empty path before gives a full
    // one.
    EXPECT_EQ(profile.GetLevelFilePath(90), PathOf(folder / "90.json"));
    profile.DeleteLevelFile(5);
    profile.DeleteLevelFile(6);
    EXPECT_TRUE(std::filesystem::exists(folder / "5.json" / "inside.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "6.json"));
}

} // namespace
} // namespace game
