/*
 * Checks how one level element becomes a CLevelInfo and how CLevelTable loads a whole document of
 * them. Most tests build a level from inline XML through LoadLevel, then compare its getters and
 * the captured log lines, which carry the level's position. Together they pin down the reading
 * rules: absent or empty values are silently zero, malformed ones are reported and leave the
 * default, and predator times turn from seconds into milliseconds. Medal limits are tested at
 * their exact edges. The last test ties the sample levels to the values that other tests play
 * through.
 */
#include "Game/levels/LevelInfo.h"
#include "Game/levels/LevelTable.h"

#include "support/LogCapture.h"

#include "vx/core/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

// The document, given a declaration when it has none.
std::shared_ptr<vx::core::CSettings> Parse(const std::string& text)
{
    auto tree = std::make_shared<vx::core::CSettings>();
    const std::string document =
        text.rfind("<?xml", 0) == 0 ? text : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text;
    // A failed load is recorded without stopping, since a function that returns a value cannot use
    // ASSERT.
    EXPECT_TRUE(tree->LoadXmlText(document.data(), document.size(), vx::CPathString(u"levels")));
    return tree;
}

// A definition read from one level element.
game::CLevelInfo LoadLevel(const std::string& element, int position = 1)
{
    // The first child of the tree is the level element itself. The tree is released on return, so
    // the level has to hold its own copies of what it read. The position serves to name the level
    // in log lines.
    const auto tree = Parse(element);
    game::CLevelInfo level;
    level.Load(*tree->FirstChild(), position);
    return level;
}

TEST(LevelInfoTest, EveryScalarAndListIsReadInDocumentOrder)
{
    // The raw string starts with a line break, so Parse puts the declaration in front of it; XML
    // allows a declaration at the very start of a document and nowhere else.
    const game::CLevelInfo level = LoadLevel(R"(
        <level StartMoney="300" Name="7" TokenAward="2" GoldTime="90" SilverTime="150" Prize="10" SilverPrize="20"
               GoldPrize="40" EnemyKillingNum="3" GemPrize="5" UnlockWith="6" BonusLevel="1">
          <StartPets><pet Type="0" Val="3"/><pet Type="5" Val="1"/></StartPets>
          <Goals><goal Type="29" Val="200"/><x Type="32" Val="5"/><y Type="0" Val="1000"/></Goals>
          <EnemyTimes><enemy_time Type="0" Task="2" Time="20"/><enemy_time Type="1" Task="0" Time="0.25"/></EnemyTimes>
          <Houses><house Type="4" PosIndex="2" Upgrade="1"/></Houses>
          <Accessibility><crit CritID="4" Value="2"/></Accessibility>
          <AccessProduct><access_product Product="1"/><access_product Product="3"/></AccessProduct>
          <Goals><goal Type="1" Val="1"/></Goals>
        </level>)");
    EXPECT_EQ(level.GetStartMoney(), 300);
    EXPECT_EQ(level.GetName(), 7);
    // No attribute sets the best time; it starts at this constant.
    EXPECT_EQ(level.GetBestTime(), game::CLevelInfo::InitialBestTime);
    EXPECT_EQ(level.GetTokenAward(), 2);
    EXPECT_EQ(level.GetGoldTime(), 90);
    EXPECT_EQ(level.GetSilverTime(), 150);
    EXPECT_EQ(level.GetPrize(), 10);
    EXPECT_EQ(level.GetSilverPrize(), 20);
    EXPECT_EQ(level.GetGoldPrize(), 40);
    EXPECT_EQ(level.GetEnemyKillingNum(), 3);
    EXPECT_EQ(level.GetGemPrize(), 5);
    EXPECT_EQ(level.GetUnlockWith(), 6);
    EXPECT_TRUE(level.IsBonusLevel());
    ASSERT_EQ(level.GetStartPets().size(), 2u);
    EXPECT_EQ(level.GetStartPets()[1].m_Type, 5);
    EXPECT_EQ(level.GetStartPets()[1].m_Val, 1);
    // Entries of any name; only the first list element of its name counts.
    ASSERT_EQ(level.GetGoals().size(), 3u);
    // The entries named goal, x and y are all taken, in order. The second Goals element would have
    // added a fourth goal of type 1 and is ignored.
    EXPECT_EQ(level.GetGoals()[0].m_Type, 29);
    EXPECT_EQ(level.GetGoals()[1].m_Type, 32);
    EXPECT_EQ(level.GetGoals()[2].m_Val, 1000);
    ASSERT_EQ(level.GetEnemyTimes().size(), 2u);
    EXPECT_EQ(level.GetEnemyTimes()[0].m_Task, 2);
    // 20 s becomes 20000 ms, and 0.25 s below becomes 250 ms. Both are exact in a float, so plain
    // equality works.
    EXPECT_EQ(level.GetEnemyTimes()[0].m_Time, 20000.0f);
    EXPECT_EQ(level.GetEnemyTimes()[1].m_Type, 1);
    EXPECT_EQ(level.GetEnemyTimes()[1].m_Time, 250.0f);
    ASSERT_EQ(level.GetHouses().size(), 1u);
    EXPECT_EQ(level.GetHouses()[0].m_Type, 4);
    EXPECT_EQ(level.GetHouses()[0].m_PosIndex, 2);
    EXPECT_EQ(level.GetHouses()[0].m_Upgrade, 1);
    ASSERT_EQ(level.GetAccessibility().size(), 1u);
    EXPECT_EQ(level.GetAccessibility()[0].m_CritId, 4);
    EXPECT_EQ(level.GetAccessibility()[0].m_Value, 2);
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(level.GetAccessProducts(), (std::vector<int32_t>{1, 3}));
}

TEST(LevelInfoTest, AbsentAndEmptyAttributesAndEmptyListsReadZero)
{
    // Covers three ways of having nothing: an attribute left out, one written empty, and a list
    // without entries. A pet with no attributes still makes an entry, so the list has two.
    const game::CLevelInfo level =
        LoadLevel(R"(<level StartMoney="" Name=""><Goals/><StartPets><pet/><pet Type="" Val="2"/></StartPets></level>)");
    EXPECT_EQ(level.GetStartMoney(), 0);
    EXPECT_EQ(level.GetName(), 0);
    EXPECT_FALSE(level.IsBonusLevel());
    EXPECT_TRUE(level.GetGoals().empty());
    EXPECT_TRUE(level.GetHouses().empty());
    ASSERT_EQ(level.GetStartPets().size(), 2u);
    EXPECT_EQ(level.GetStartPets()[0].m_Type, 0);
    EXPECT_EQ(level.GetStartPets()[0].m_Val, 0);
    EXPECT_EQ(level.GetStartPets()[1].m_Val, 2);
}

TEST(LevelInfoTest, APredatorsTimeIsSecondsReadAsMillisecondsAndABadOneDropsAtZero)
{
    struct SCase
    {
        const char* m_Attribute; // the Time attribute as written, or null for none
        float m_Time;
        bool m_Reported;
    };
    // The reported rows are text that is no number, values that are not finite, and values too
    // large. 3e6 s would be 3,000,000,000 ms, above the 32-bit signed maximum of 2,147,483,647,
    // while 2147483 s gives 2,147,483,000 ms and is accepted. An absent and an empty attribute
    // both give zero without a report.
    const SCase cases[] = {
        {"2.5", 2500.0f, false}, {nullptr, 0.0f, false}, {"", 0.0f, false},    {"x", 0.0f, true},
        {"nan", 0.0f, true},     {"inf", 0.0f, true},    {"-inf", 0.0f, true}, {"3e6", 0.0f, true},
        {"1e40", 0.0f, true},    {"2147483", 2147483000.0f, false},
    };
    for (const SCase& c : cases)
    {
        // Null leaves the attribute out altogether, while an empty string writes Time="", so the
        // two cases reach the reader differently.
        const std::string time = c.m_Attribute ? std::string(" Time=\"") + c.m_Attribute + "\"" : "";
        // A new capture for each row, opened before the level loads, so that a report from one row
        // cannot count for the next.
        vx::test::CLogCapture log;
        const game::CLevelInfo level =
            LoadLevel("<level><EnemyTimes><enemy_time Type=\"0\" Task=\"1\"" + time + "/></EnemyTimes></level>", 4);
        // Names the row in failure messages; a null pointer must not be turned into a string,
        // hence the substitute.
        const std::string label = c.m_Attribute ? c.m_Attribute : "(absent)";
        // ASSERT guards the index below, and a failure here also ends the remaining rows.
        ASSERT_EQ(level.GetEnemyTimes().size(), 1u) << label;
        EXPECT_EQ(level.GetEnemyTimes()[0].m_Time, c.m_Time) << label;
        // A bad Time costs just that value; the entry and its other attributes stay.
        EXPECT_EQ(level.GetEnemyTimes()[0].m_Task, 1) << label;
        EXPECT_EQ(log.CountContaining("Level 4: element \"enemy_time\" attribute \"Time\""), c.m_Reported ? 1u : 0u)
            << label;
    }
}

TEST(LevelInfoTest, AWholeNumberIsReadStrictlyAndABadOneKeepsTheDefault)
{
    vx::test::CLogCapture log;
    // Nothing is read in part: "1.5" does not become 1 and "2x" does not become 2. 99999999999 is
    // a whole number but does not fit 32 bits, so it is refused as well.
    const game::CLevelInfo level = LoadLevel(
        R"(<level Name="L2" StartMoney="1.5" GoldTime="99999999999"><Goals><goal Type="29" Val="2x"/></Goals></level>)",
        2);
    EXPECT_EQ(level.GetName(), 0);
    EXPECT_EQ(level.GetStartMoney(), 0);
    EXPECT_EQ(level.GetGoldTime(), 0);
    // The attribute errors leave the best time at its initial value.
    EXPECT_EQ(level.GetBestTime(), game::CLevelInfo::InitialBestTime);
    ASSERT_EQ(level.GetGoals().size(), 1u);
    EXPECT_EQ(level.GetGoals()[0].m_Type, 29);
    EXPECT_EQ(level.GetGoals()[0].m_Val, 0);
    EXPECT_EQ(log.CountContaining("Level 2: element \"level\" attribute \"Name\" value \"L2\" is not a number"), 1u);
    EXPECT_EQ(log.CountContaining("Level 2: element \"level\" attribute \"StartMoney\""), 1u);
    EXPECT_EQ(log.CountContaining("Level 2: element \"level\" attribute \"GoldTime\""), 1u);
    // An error inside a list is reported under the level's position with the entry's own element
    // name.
    EXPECT_EQ(log.CountContaining("Level 2: element \"goal\" attribute \"Val\" value \"2x\""), 1u);
}

TEST(LevelInfoTest, TheMedalChangesJustPastGoldTimeAndJustPastSilverTime)
{
    const game::CLevelInfo level =
        LoadLevel(R"(<level GoldTime="100" SilverTime="200" Prize="10" SilverPrize="25" GoldPrize="50"/>)");
    struct SCase
    {
        int32_t m_Seconds;
        game::CLevelInfo::EMedal m_Medal;
        int32_t m_Prize;
    };
    // Both limits are inclusive: with GoldTime 100 and SilverTime 200, second 100 is still gold
    // and 101 silver, second 200 still silver and 201 bronze. Bronze pays the plain Prize of 10.
    const SCase cases[] = {
        {0, game::CLevelInfo::MedalGold, 50},     {100, game::CLevelInfo::MedalGold, 50},
        {101, game::CLevelInfo::MedalSilver, 25}, {200, game::CLevelInfo::MedalSilver, 25},
        {201, game::CLevelInfo::MedalBronze, 10},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(level.GetMedal(c.m_Seconds), c.m_Medal) << c.m_Seconds;
        EXPECT_EQ(level.GetPrizeFor(c.m_Seconds), c.m_Prize) << c.m_Seconds;
    }
}

TEST(LevelInfoTest, TheTableNamesEachLevelsPositionInItsLines)
{
    // The level elements sit in a Levels group inside the Levels root, which is the shape the
    // table expects. Positions count from one, both in Get and in the log lines.
    const auto tree =
        Parse(R"(<Levels><Levels><level Name="1"/><level Name="2"/><level Name="3" Prize="lots"/></Levels></Levels>)");
    vx::test::CLogCapture log;
    auto table = std::make_unique<game::CLevelTable>();
    table->Load(*tree);
    // The unreadable Prize does not cost the level its place in the table.
    EXPECT_EQ(table->Get(3).GetName(), 3);
    EXPECT_EQ(log.CountContaining("Level 3: element \"level\" attribute \"Prize\" value \"lots\""), 1u);
}

TEST(LevelInfoTest, TheSampleLevelsAreTheFarmsFirstFive)
{
    std::ifstream file(VX_DATA_SOURCE "/main/config/levels.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const auto tree = Parse(text.str());
    // Opened after the parse, so the count below covers what the table reports and not the XML
    // reading.
    vx::test::CLogCapture log;
    auto table = std::make_unique<game::CLevelTable>();
    table->Load(*tree);
    // The sample data has to load without a single warning, which also rules out misspelt numbers
    // in levels that are not checked in detail below.
    EXPECT_EQ(log.CountAtLeast(vx::misc::LogWarning), 0u);

    const game::CLevelInfo& first = table->Get(1);
    EXPECT_EQ(first.GetName(), 1);
    ASSERT_EQ(first.GetStartPets().size(), 1u);
    EXPECT_EQ(first.GetStartPets()[0].m_Type, 0);
    EXPECT_EQ(first.GetStartPets()[0].m_Val, 2);
    // Played through by the tests: two chickens bought from the start money, one egg gathered.
    EXPECT_EQ(first.GetStartMoney(), 250);
    ASSERT_EQ(first.GetGoals().size(), 3u);
    EXPECT_EQ(first.GetGoals()[0].m_Type, 0);
    // The money goal may not ask for more than the player starts with.
    EXPECT_LE(first.GetGoals()[0].m_Val, first.GetStartMoney());
    EXPECT_EQ(first.GetGoals()[1].m_Type, 32);
    // Two pets at the start plus the two bought give the 4 asked for; changing either number
    // breaks the play-through.
    EXPECT_EQ(first.GetGoals()[1].m_Val, 4);
    EXPECT_EQ(first.GetGoals()[2].m_Type, 1);
    EXPECT_EQ(first.GetGoals()[2].m_Val, 1);
    EXPECT_TRUE(first.GetAccessProducts().empty());

    const game::CLevelInfo& second = table->Get(2);
    EXPECT_EQ(second.GetName(), 2);
    // Levels 2 to 5 each name the level before them here, so the samples unlock as a chain.
    EXPECT_EQ(second.GetUnlockWith(), 1);
    EXPECT_EQ(second.GetStartMoney(), 300);
    ASSERT_EQ(second.GetStartPets().size(), 1u);
    EXPECT_EQ(second.GetStartPets()[0].m_Val, 3);
    ASSERT_EQ(second.GetGoals().size(), 2u);
    EXPECT_EQ(second.GetGoals()[0].m_Type, 29);
    EXPECT_EQ(second.GetGoals()[0].m_Val, 200);
    EXPECT_EQ(second.GetGoals()[1].m_Type, 32);
    // Three start pets against a goal of 5 leave two more to get.
    EXPECT_EQ(second.GetGoals()[1].m_Val, 5);
    ASSERT_EQ(second.GetEnemyTimes().size(), 1u);
    EXPECT_EQ(second.GetEnemyTimes()[0].m_Type, 0);
    EXPECT_EQ(second.GetEnemyTimes()[0].m_Task, 0);
    EXPECT_EQ(second.GetEnemyTimes()[0].m_Time, 20000.0f);
    ASSERT_EQ(second.GetHouses().size(), 2u);
    // Two houses of one type, told apart by their position index.
    EXPECT_EQ(second.GetHouses()[0].m_Type, second.GetHouses()[1].m_Type);
    EXPECT_EQ(second.GetHouses()[0].m_PosIndex, 0);
    EXPECT_EQ(second.GetHouses()[1].m_PosIndex, 2);
    EXPECT_EQ(second.GetAccessProducts(), (std::vector<int32_t>{1})); // the egg
    // Level 3 produces: money first, then flour, upgrades and shipments, with the pie shop behind a mill.
    const game::CLevelInfo& third = table->Get(3);
    EXPECT_EQ(third.GetUnlockWith(), 2);
    ASSERT_EQ(third.GetGoals().size(), 4u);
    EXPECT_EQ(third.GetGoals()[0].m_Type, 0);
    EXPECT_EQ(third.GetGoals()[1].m_Type, 2);
    EXPECT_EQ(third.GetGoals()[2].m_Type, 30);
    EXPECT_EQ(third.GetGoals()[3].m_Type, 31);
    ASSERT_EQ(third.GetHouses().size(), 3u);
    EXPECT_EQ(third.GetHouses()[1].m_Type, 1);
    // Two houses may share a position index; both stay in the list, in document order.
    EXPECT_EQ(third.GetHouses()[1].m_PosIndex, third.GetHouses()[0].m_PosIndex);
    // Level 4 brings the creatures: a pig beside the chickens, two bears and a ferret, the airplane's goods.
    const game::CLevelInfo& fourth = table->Get(4);
    EXPECT_EQ(fourth.GetName(), 4);
    EXPECT_EQ(fourth.GetUnlockWith(), 3);
    ASSERT_EQ(fourth.GetStartPets().size(), 2u);
    EXPECT_EQ(fourth.GetStartPets()[1].m_Type, 1);
    ASSERT_EQ(fourth.GetEnemyTimes().size(), 3u);
    EXPECT_EQ(fourth.GetEnemyTimes()[1].m_Type, 1);
    EXPECT_EQ(fourth.GetEnemyTimes()[2].m_Task, 2);
    // 150 s in the file; the list keeps document order, so index 2 is the third predator entry.
    EXPECT_EQ(fourth.GetEnemyTimes()[2].m_Time, 150000.0f);
    ASSERT_EQ(fourth.GetHouses().size(), 1u);
    EXPECT_EQ(fourth.GetHouses()[0].m_PosIndex, 1);
    EXPECT_EQ(fourth.GetHouses()[0].m_Upgrade, 2);
    EXPECT_EQ(fourth.GetAccessProducts(), (std::vector<int32_t>{1, 2}));

    // The first level behind the shop: a fresh profile's mill is one upgrade short of it.
    const game::CLevelInfo& fifth = table->Get(5);
    EXPECT_EQ(fifth.GetName(), 5);
    EXPECT_EQ(fifth.GetUnlockWith(), 4);
    ASSERT_EQ(fifth.GetAccessibility().size(), 1u);
    EXPECT_EQ(fifth.GetAccessibility()[0].m_CritId, 0);
    EXPECT_EQ(fifth.GetAccessibility()[0].m_Value, 1);
    // A position past the five sample levels still gives a definition, one whose name reads zero.
    EXPECT_EQ(table->Get(6).GetName(), 0);
}

} // namespace
