/*
 * Checks what a level view writes to its save and what it takes back from one. A test plays a
 * level or builds one and writes a hand-made save, then rebuilds the view with Start() and looks
 * at the coins, goals, houses and products that came out of it. The file is the only link between
 * the old view and the new one, so it has to be written before Start(). The last test leaves saves
 * aside and follows nested pauses of the level's clock and sounds.
 */
#include "LevelViewFixture.h"

#include "Game/LevelSaveWriter.h"
#include "Game/houses/House.h"
#include "Game/objects/Product.h"

#include "support/TextFiles.h"

#include "qe/Scene.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fstream>

namespace game::test
{
namespace
{

// Money and animal goals, two chickens, and two houses of one prototype on places 1 and 3.
const std::string s_Level = CLevelViewFixture::Level(
    R"(Name="2" StartMoney="300" SilverTime="100")",
    R"(<StartPets><pet Type="0" Val="2"/></StartPets>)"
    R"(<Goals><goal Type="0" Val="1000"/><goal Type="31" Val="4"/></Goals>)"
    R"(<Houses><house Type="0" PosIndex="0" Upgrade="1"/><house Type="0" PosIndex="2" Upgrade="2"/></Houses>)");

class LevelViewSave : public CLevelViewFixture
{
protected:
    // The view's save as it would be written now.
    Json::Value Saved() const
    {
        // The state goes straight to JSON, so two saves can be compared value by value without
        // touching the save file. Taking one therefore leaves alone what a later Start() reads.
        CLevelSavableState state(nullptr, vx::IdString("base_state"));
        CLevelSaveWriter(*m_View).Write(state);
        Json::Value value;
        state.Save(value);
        return value;
    }
    // A view over the level, built and started as the window does it.
    void Start()
    {
        // What was fetched from the view before this belongs to the old one, so tests ask m_View
        // again afterwards.
        Rebuild();
        m_View->Activate();
        m_View->Start();
    }
    std::string FileText() const
    {
        // Binary mode keeps line ends as they are, so a comparison of two texts is one of the
        // files' exact bytes.
        std::ifstream in(SaveFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Prototypes in the scene count too. A test therefore takes a number before the level starts
    // and compares against that, not against zero.
    size_t LiveObjects(const char* id) const
    {
        m_View->GetScene()->Update();
        size_t count = 0;
        for (const auto& object : m_View->GetScene()->GetObjects())
            count += object->GetId() == vx::IdString(id) ? 1 : 0;
        return count;
    }
};

TEST_F(LevelViewSave, ASavedLevelRestoresToTheSameSave)
{
    Play(s_Level);
    // 300 start coins less 120 leave the 180 expected below.
    m_View->AddCoins(-120);
    // Goal 31 is the second in the level, so it is read back at index 1. 3 of its 4 are reached,
    // which leaves it unfinished.
    m_View->AddGoalProgress(31, 3);
    m_View->Flags().m_Careful = false;
    Frames(100);
    // No frame runs between the file's save and the one in memory, so both describe the same
    // moment of the level.
    m_View->Save();
    Json::Value before = Saved();
    EXPECT_EQ(before["level_coins"].asInt(), 180);
    EXPECT_EQ(before["level_houses"].size(), 2u);
    EXPECT_EQ(before["level_pets"].size(), 2u);

    Start();
    EXPECT_EQ(m_View->GetCoinsCount(), 180);
    EXPECT_EQ(m_View->GetGoals().Get()[1].m_Value, 3);
    EXPECT_EQ(m_View->GetIntroObjects().size(), 2u); // the animals fall in again
    m_View->StartIntro();
    // The limit of 625 frames keeps a view that never starts from hanging the test; the assertion
    // after the loop then reports it.
    for (int i = 0; i < 625 && !m_View->IsStarted(); ++i)
        Frame();
    ASSERT_TRUE(m_View->IsStarted());
    Json::Value after = Saved();
    // The frame of the depot's landing counts already.
    EXPECT_EQ(after["level_time_ms"].asInt(), before["level_time_ms"].asInt() + 16);
    // The times differ by the one frame checked above, so they have to go before the saves are
    // compared whole.
    after.removeMember("level_time_ms");
    before.removeMember("level_time_ms");
    // An animal whose drop-in ends after the depot's is saved among the start animals still falling.
    const auto animals = [](Json::Value& save)
    {
        // Both lists are poured into one and sorted, so neither the list an animal is in nor its
        // place there matters. The animals themselves must still match in every value.
        std::vector<std::string> all;
        for (const char* list : {"level_pets", "level_start_pets"})
        {
            for (const Json::Value& pet : save[list])
                all.push_back(pet.toStyledString());
            // Taking the lists out leaves the rest of the save for the plain comparison at the
            // end, which must come after this lambda has run on both saves. A list the save lacks
            // is added as null by the lookup above, gives no animals and is removed again here.
            save.removeMember(list);
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    EXPECT_EQ(animals(after), animals(before));
    EXPECT_EQ(after, before);
}

TEST_F(LevelViewSave, AnotherVersionOrADamagedFileStartsAfreshAndAnotherVersionStaysUntilTheNextSave)
{
    Build(s_Level);
    WriteSave(
        [](CLevelSavableState& state)
        {
            // The coins and the house below differ from the level's own 300 coins and level 1, so
            // anything taken from this save would show.
            state.m_SaveVersion = 20140101;
            state.m_LevelCoins = 5;
            CHouseState& house = state.m_LevelHouses.Add();
            house.m_HouseId = vx::IdString("mill");
            house.m_HouseLevel = 7;
        });
    const std::string other = FileText();
    Start();
    EXPECT_EQ(m_View->GetCoinsCount(), 300);
    EXPECT_EQ(m_View->GetGoals().Get()[0].m_Value, 300); // the money goal starts at the start money
    EXPECT_EQ(m_View->GetIntroObjects().size(), 2u);
    EXPECT_EQ(m_View->GetHouses().at(0)->m_Level, 1);
    EXPECT_EQ(m_Log.CountContaining("version 20140101"), 1u);
    // Starting afresh must not write over the other version's save: its bytes are the same as
    // before the start.
    EXPECT_EQ(FileText(), other);

    // The text is well-formed JSON, so this save has to be turned down for what it holds and not
    // for its syntax. The 5 coins must not appear.
    vx::test::WriteTextFile(SaveFile(),
                            "{\"level_state\": {\"base_state\": {\"level_coins\": 5}, \"crc\": 1}}");
    Start();
    EXPECT_EQ(m_View->GetCoinsCount(), 300);
    EXPECT_EQ(m_View->GetIntroObjects().size(), 2u);
}

TEST_F(LevelViewSave, SavedGoalsOutsideTheLevelAndCoinsBelowZeroAreNotTaken)
{
    Build(s_Level);
    WriteSave(
        [](CLevelSavableState& state)
        {
            state.m_LevelCoins = -40;
            // Indices 5 and -1 lie on either side of the level's two goals, 0 and 1. The good
            // record comes last, so a reader that gave up at the first bad one would miss its
            // value 2.
            for (const auto& [index, value] : {std::pair{5, 9}, std::pair{-1, 9}, std::pair{1, 2}})
            {
                CGoalsLevelState& goal = state.m_LevelGoals.Add();
                goal.m_GoalIndex = index;
                goal.m_GoalValue = value;
            }
        });
    Start();
    // A negative amount becomes 0 and does not fall back to the level's 300, since the rest of the
    // save is still taken.
    EXPECT_EQ(m_View->GetCoinsCount(), 0);
    EXPECT_EQ(m_Log.CountContaining("level coins -40 are below 0"), 1u);
    EXPECT_EQ(m_View->GetGoals().Get()[1].m_Value, 2);
    EXPECT_EQ(m_Log.Count("game", vx::misc::LogWarning,
                          "The saved goal_index 5 is outside the level's 2 goals, skipped"),
              1u);
    EXPECT_EQ(m_Log.Count("game", vx::misc::LogWarning,
                          "The saved goal_index -1 is outside the level's 2 goals, skipped"),
              1u);
}

TEST_F(LevelViewSave, HousesOfOneIdTakeTheirRecordsInOrder)
{
    Build(s_Level);
    WriteSave(
        [](CLevelSavableState& state)
        {
            // The level itself gives the houses levels 1 and 2. The records say 3 and 1, so a
            // house that ignored its record, or took the other's, would fail the test.
            for (const int level : {3, 1})
            {
                CHouseState& house = state.m_LevelHouses.Add();
                house.m_HouseId = vx::IdString("mill");
                house.m_HouseLevel = level;
            }
        });
    Start();
    ASSERT_EQ(m_View->GetHouses().size(), 2u);
    EXPECT_EQ(m_View->GetHouses()[0]->m_Level, 3);
    EXPECT_EQ(m_View->GetHouses()[1]->m_Level, 1);
}

TEST_F(LevelViewSave, AThirdHouseOnOnePlaceIsNeverMade)
{
    // Three houses ask for place index 1 and a fourth for index 6. The third and the fourth each
    // raise one assertion and are left out, while the first two stay.
    Build(Level(R"(Name="3")", R"(<Houses><house Type="0" PosIndex="1" Upgrade="2"/>)"
                               R"(<house Type="0" PosIndex="1" Upgrade="1"/><house Type="0" PosIndex="1"/>)"
                               R"(<house Type="0" PosIndex="6"/></Houses>)"));
    // The view is started directly below and not rebuilt, so this count and the later one come
    // from the same scene.
    const size_t prototypes = LiveObjects("mill");
    m_View->Start();
    const std::vector<CHouse*>& houses = m_View->GetHouses();
    ASSERT_EQ(houses.size(), 2u);
    EXPECT_EQ(m_Log.CountAssertions("onlyTwo && \"Only two building can be set on one place\""), 1u);
    EXPECT_EQ(m_Log.CountAssertions("puddleNumber >= 0 && puddleNumber < MAX_PLACES"), 1u);
    // The scene is counted as well as the view's list, because a refused house could be missing
    // from the list and still have been left in the scene.
    EXPECT_EQ(LiveObjects("mill"), prototypes + 2);
    // The two houses on a place point at each other, and one of them, here the one of level 1,
    // stands backstage.
    EXPECT_EQ(houses[0]->m_Competitor, houses[1]);
    EXPECT_EQ(houses[1]->m_Competitor, houses[0]);
    EXPECT_FALSE(houses[0]->m_Backstage);
    EXPECT_TRUE(houses[1]->m_Backstage); // the lower level waits
}

TEST_F(LevelViewSave, AProductThatExpiredWhileAwayDoesNotComeBack)
{
    Build(s_Level);
    WriteSave(
        [](CLevelSavableState& state)
        {
            // The first record is already 100000 into its warning, the second has none. One
            // product more than before shows that the expired one goes without taking the other
            // along.
            for (const int warned : {100000, 0})
            {
                CProductState& product = state.m_LevelProducts.Add();
                product.m_ProductId = vx::IdString("egg");
                product.m_ProductWarning = warned != 0;
                product.m_ProductWarningTime = warned;
            }
        });
    const size_t before = LiveObjects("product");
    Start();
    Frames(2);
    EXPECT_EQ(LiveObjects("product"), before + 1);
}

// Pauses nest: the count goes 0, 1, 2, 1, 0, and the sound group is told only on leaving and on
// reaching 0. Were the early resume to count as -1, the two pauses would reach just 1 and the next
// resume would wrongly set the clock going.
TEST_F(LevelViewSave, TheLevelsSoundsPauseWithTheFirstPauseAndGoOnWithTheLastResume)
{
    Build(s_Level);
    m_View->SetPaused(false); // resuming an unpaused level does nothing
    m_View->SetPaused(true);
    m_View->SetPaused(true);
    EXPECT_TRUE(m_View->GetLevelClock()->IsPaused());
    m_View->SetPaused(false);
    EXPECT_TRUE(m_View->GetLevelClock()->IsPaused());
    EXPECT_EQ(AudioCalls("PauseGroup"), std::vector<std::string>{"PauseGroup sound true"});
    m_View->SetPaused(false);
    EXPECT_FALSE(m_View->GetLevelClock()->IsPaused());
    // The recorded calls add up over the test, so the first pause is still in the list.
    EXPECT_EQ(AudioCalls("PauseGroup"),
              (std::vector<std::string>{"PauseGroup sound true", "PauseGroup sound false"}));
}

} // namespace
} // namespace game::test
