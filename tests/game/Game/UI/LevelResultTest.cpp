/*
 * Checks ComputeLevelResult, which turns a finishing time, the coins left, a level's definition
 * and the player's old record into a medal, its pay and a new record. Level builds the definition
 * from attributes and Record the old or expected record, both for level 5. One table covers the
 * time limits, repeated wins and token awards; a second test covers the range of the coins.
 */
#include "Game/UI/LevelResult.h"

#include "../GameLevelSources.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

// The level's definition from its attributes.
CLevelInfo Level(const std::string& attributes)
{
    CLevelInfo level;
    // The parsed tree's first child is the level element; the number 5 is passed separately and
    // matches that of the records.
    level.Load(*ParseSettings("<level Name=\"5\" " + attributes + "/>")->FirstChild(), 5);
    return level;
}

// The prize here is the medal's rank, 2 for gold, 1 for silver and 0 for bronze, not the amount
// paid.
CLevelState Record(bool complete, int32_t prize, int32_t bestTime, int32_t tokens)
{
    CLevelState record(5);
    record.m_Complete = complete;
    record.m_Prize = prize;
    record.m_BestTime = bestTime;
    record.m_Tokens = tokens;
    return record;
}

// The result over (time, old record, prizes, token award): the medal, what it pays, whether it beats the
// best time and the record it leaves. The shop's coins are always twice the coins left.
TEST(EndLevelDialog, ComputesTheMedalThePayAndTheNewRecordFromTheTimeAndTheOldRecord)
{
    // Both limits are inclusive: 100 seconds is still gold and 101 silver, 200 is the last silver
    // second and 201 is bronze.
    constexpr char s_Usual[] =
        R"(GoldTime="100" SilverTime="200" Prize="10" SilverPrize="20" GoldPrize="30" TokenAward="1")";
    // A record of a level not yet won; any finishing time then counts as a new best, even 5999.
    const CLevelState fresh(5);
    struct SCase
    {
        const char* what;
        std::string level;
        int32_t seconds;
        CLevelState old;
        CLevelInfo::EMedal medal;
        int32_t prize;
        bool token;
        bool newBest;
        CLevelState record;
    };
    // The record's token number counts gold wins, whether or not they pay. A token is paid when
    // the medal is gold and the old count is below TokenAward: with an award of 1, an old count of
    // 1 pays nothing and becomes 2, while with an award of 2 it still pays. A new best needs a
    // strictly shorter time, so 150 after 150 is none. A worse result lowers nothing: bronze at
    // 250 after gold at 80 leaves rank 2, time 80 and count 1.
    const SCase cases[] = {
        {"at the gold time", s_Usual, 100, fresh, CLevelInfo::MedalGold, 30, true, true,
         Record(true, 2, 100, 1)},
        {"one past gold", s_Usual, 101, fresh, CLevelInfo::MedalSilver, 20, false, true,
         Record(true, 1, 101, 0)},
        {"one past silver", s_Usual, 201, fresh, CLevelInfo::MedalBronze, 10, false, true,
         Record(true, 0, 201, 0)},
        {"a first win just in time", s_Usual, 5999, fresh, CLevelInfo::MedalBronze, 10, false, true,
         Record(true, 0, 5999, 0)},
        {"the best time again", s_Usual, 150, Record(true, 1, 150, 0), CLevelInfo::MedalSilver, 20, false,
         false, Record(true, 1, 150, 0)},
        {"slower than the best", s_Usual, 180, Record(true, 1, 150, 0), CLevelInfo::MedalSilver, 20, false,
         false, Record(true, 1, 150, 0)},
        {"a second gold win", s_Usual, 90, Record(true, 2, 95, 1), CLevelInfo::MedalGold, 30, false, true,
         Record(true, 2, 90, 2)},
        {"gold while two tokens are owed", R"(GoldTime="100" SilverTime="200" GoldPrize="30" TokenAward="2")",
         50, Record(true, 2, 60, 1), CLevelInfo::MedalGold, 30, true, true, Record(true, 2, 50, 2)},
        // Tokens follow the medal: a silver or bronze prize worth the gold one pays no token.
        {"silver worth gold",
         R"(GoldTime="100" SilverTime="200" Prize="10" SilverPrize="30" GoldPrize="30" TokenAward="1")", 150,
         fresh, CLevelInfo::MedalSilver, 30, false, true, Record(true, 1, 150, 0)},
        {"bronze worth gold",
         R"(GoldTime="100" SilverTime="200" Prize="30" SilverPrize="30" GoldPrize="30" TokenAward="1")", 300,
         fresh, CLevelInfo::MedalBronze, 30, false, true, Record(true, 0, 300, 0)},
        {"a worse medal after a better", s_Usual, 250, Record(true, 2, 80, 1), CLevelInfo::MedalBronze, 10,
         false, false, Record(true, 2, 80, 1)},
        {"bronze with no prize", R"(GoldTime="100" SilverTime="200" Prize="0" SilverPrize="5" GoldPrize="9")",
         300, fresh, CLevelInfo::MedalBronze, 0, false, true, Record(true, 0, 300, 0)},
        {"gold of a level that pays no tokens",
         R"(GoldTime="100" SilverTime="200" GoldPrize="30" TokenAward="0")", 10, fresh, CLevelInfo::MedalGold,
         30, false, true, Record(true, 2, 10, 1)},
    };
    for (const SCase& c : cases)
    {
        // Adds the case's name to a failure, since all cases share the same checks.
        SCOPED_TRACE(c.what);
        const SLevelResult result = ComputeLevelResult(c.seconds, 37, Level(c.level), c.old);
        EXPECT_EQ(result.m_Medal, c.medal);
        EXPECT_EQ(result.m_Prize, c.prize);
        EXPECT_EQ(result.m_PaysToken, c.token);
        EXPECT_EQ(result.m_NewBest, c.newBest);
        // The new record keeps the level's number, without which it could not be matched to its
        // level.
        EXPECT_EQ(result.m_Record.m_Number, 5);
        EXPECT_EQ(result.m_Record.m_Complete, c.record.m_Complete);
        EXPECT_EQ(result.m_Record.m_Prize, c.record.m_Prize);
        EXPECT_EQ(result.m_Record.m_BestTime, c.record.m_BestTime);
        EXPECT_EQ(result.m_Record.m_Tokens, c.record.m_Tokens);
        // 37 coins left, doubled; neither medal nor old record changes this.
        EXPECT_EQ(result.m_ShopCoins, 74);
    }
}

// Twice the coins stays within the purse's range.
TEST(EndLevelDialog, TheShopsCoinsStayWithinThePursesRange)
{
    const CLevelInfo level = Level(R"(GoldTime="100" SilverTime="200")");
    EXPECT_EQ(ComputeLevelResult(10, 0, level, CLevelState(5)).m_ShopCoins, 0);
    // Doubling gives 4000000000, more than a signed 32-bit number holds, so the result stops at
    // the largest one, 2147483647, and does not wrap to a negative purse.
    EXPECT_EQ(ComputeLevelResult(10, 2000000000, level, CLevelState(5)).m_ShopCoins, 2147483647);
}

} // namespace
} // namespace game::test
