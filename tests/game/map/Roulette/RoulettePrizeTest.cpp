#include "map/Roulette/RouletteAwardDialog.h"
#include "map/Roulette/RoulettePrize.h"
#include "map/Roulette/RoulettePurse.h"

#include "RouletteFixture.h"

#include "Misc/CheatEngine.h"

#include "vx/misc/Random.h"

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

// A record of the short form: "T" token, "S" star, "N" none, "Bk" a bonus of type k; its image is the form
// in lower case.
CRouletteItem Record(const std::string& form)
{
    CRouletteItem item;
    item.m_Name = form;
    item.m_Image = vx::IdString(form == "T" ? "t" : form == "S" ? "s" : form == "N" ? "n" : ("b" + form.substr(1)).c_str());
    if (form == "T")
        item.m_Type = "token";
    else if (form == "S")
        item.m_Type = "star";
    else if (form == "N")
        item.m_Type = "none";
    else
    {
        item.m_Type = "bonus";
        item.m_Value = std::stoi(form.substr(1));
    }
    return item;
}

RouletteResults Results(const std::string& forms)
{
    std::istringstream in(forms);
    RouletteResults results;
    for (CRouletteItem& item : results)
    {
        std::string form;
        in >> form;
        item = Record(form);
    }
    return results;
}

// What the purse and the bonus items gained.
struct SGain
{
    int32_t m_Tokens = 0;
    int32_t m_Stars = 0;
    std::array<int32_t, 6> m_Bonuses{};

    bool operator==(const SGain&) const = default;
};

void PrintTo(const SGain& gain, std::ostream* out)
{
    *out << gain.m_Tokens << " tokens, " << gain.m_Stars << " stars, bonuses";
    for (const int32_t count : gain.m_Bonuses)
        *out << ' ' << count;
}

SGain Bonus(int type, int32_t count, int32_t tokens = 0)
{
    SGain gain;
    gain.m_Bonuses[static_cast<size_t>(type)] = count;
    gain.m_Tokens = tokens;
    return gain;
}

using Entries = std::vector<std::pair<std::string, int32_t>>; // image, count

struct SPrizeCase
{
    const char* m_Results;
    int m_Code;
    Entries m_Entries;
    SGain m_Gain;
};

const std::vector<SPrizeCase>& PrizeCases()
{
    static const std::vector<SPrizeCase> cases = {
        {"T T T", 0, {{"t", 7}}, {7, 0, {}}},
        {"S S S", 1, {{"s", 5000}}, {1, 5000, {}}}, // one token more than it shows
        {"B5 B5 B5", 3, {{"b5", 5}, {"roulet_item_8", 1}}, Bonus(5, 5, 1)},
        {"B4 B4 B4", 4, {{"b4", 5}, {"roulet_item_8", 1}}, Bonus(4, 5, 1)},
        {"B3 B3 B3", 5, {{"b3", 5}, {"roulet_item_8", 1}}, Bonus(3, 5, 1)},
        {"B2 B2 B2", 6, {{"b2", 5}, {"roulet_item_8", 1}}, Bonus(2, 5, 1)},
        {"B1 B1 B1", 7, {{"b1", 5}, {"roulet_item_8", 1}}, Bonus(1, 5, 1)},
        {"B0 B0 B0", 8, {{"b0", 5}, {"roulet_item_8", 1}}, Bonus(0, 5, 1)},
        {"T S T", 9, {{"roulet_item_7", 500}, {"roulet_item_8", 3}}, {3, 500, {}}},
        {"S T T", 9, {{"roulet_item_7", 500}, {"roulet_item_8", 3}}, {3, 500, {}}},
        {"T T B4", 10, {{"roulet_item_8", 3}}, {3, 0, {}}},
        {"S B0 S", 11, {{"roulet_item_7", 1000}}, {0, 1000, {}}},
        {"T N T", 2, {}, {}},
        {"B3 B3 N", 2, {}, {}},
        {"N N N", 2, {}, {}},
        {"B7 B7 B7", 2, {}, {}}, // equal values that no bonus has
        {"B5 B5 B2", 12, {{"b5", 3}}, Bonus(5, 3)},
        {"B2 B4 B4", 13, {{"b4", 3}}, Bonus(4, 3)}, // the second result shows the pair
        {"B3 B1 B3", 14, {{"b3", 3}}, Bonus(3, 3)},
        {"B3 B3 B1", 14, {{"b3", 3}}, Bonus(3, 3)},
        {"B2 B2 T", 15, {{"b2", 3}}, Bonus(2, 3)}, // the pair comes before the token
        {"B1 T B1", 16, {{"b1", 3}}, Bonus(1, 3)},
        {"T B0 B0", 17, {{"b0", 3}}, Bonus(0, 3)}, // a token first: the pair's picture, not the token's
        {"S B2 T", 18, {{"roulet_item_8", 1}}, {1, 0, {}}},
        {"S S T", 18, {{"roulet_item_8", 1}}, {1, 0, {}}}, // two stars and a token are not code 9
        {"S B1 B3", 19, {{"roulet_item_7", 500}}, {0, 500, {}}},
    };
    return cases;
}

Entries EntriesOf(const CRoulettePrize& prize)
{
    Entries entries;
    for (const CRoulettePrize::SEntry& entry : prize.m_Entries)
        entries.emplace_back(std::string(entry.m_Image.Text()), entry.m_Count);
    return entries;
}

class RoulettePrize : public CRouletteFixture
{
protected:
    SGain Purse() const
    {
        SGain purse{Shop().GetMoney().GetTokens(), Shop().GetMoney().GetStars(), {}};
        for (int type = 0; type < 6; ++type)
            purse.m_Bonuses[static_cast<size_t>(type)] = BonusCount(type);
        return purse;
    }
    static SGain Difference(const SGain& after, const SGain& before)
    {
        SGain gain{after.m_Tokens - before.m_Tokens, after.m_Stars - before.m_Stars, {}};
        for (size_t type = 0; type < 6; ++type)
            gain.m_Bonuses[type] = after.m_Bonuses[type] - before.m_Bonuses[type];
        return gain;
    }
};

// Each combination gives its code, the pictures the dialog shows and the credits, in that order.
TEST_F(RoulettePrize, EachCombinationGivesItsCodeEntriesAndCredits)
{
    for (const SPrizeCase& c : PrizeCases())
    {
        SCOPED_TRACE(c.m_Results);
        const RouletteResults results = Results(c.m_Results);
        EXPECT_EQ(EvaluatePrize(results), c.m_Code);
        const CRoulettePrize prize = MakeRoulettePrize(c.m_Code, results);
        EXPECT_EQ(EntriesOf(prize), c.m_Entries);
        const SGain before = Purse();
        GrantRoulettePrize(prize);
        EXPECT_EQ(Difference(Purse(), before), c.m_Gain);
    }
}

// Code 20 shows and grants one unit of one result's bonus, each result chosen over the seeds; a chosen
// record whose type names no bonus grants nothing.
TEST_F(RoulettePrize, ThreeDifferentBonusesGrantTheChosenOne)
{
    const RouletteResults results = Results("B0 B1 B7");
    ASSERT_EQ(EvaluatePrize(results), 20);
    std::array<int, 3> chosen{};
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        vx::misc::Srand(seed);
        const CRoulettePrize prize = MakeRoulettePrize(20, results);
        ASSERT_GE(prize.m_ChosenResult, 0);
        ASSERT_LE(prize.m_ChosenResult, 2);
        const CRouletteItem& shown = results[static_cast<size_t>(prize.m_ChosenResult)];
        ++chosen[static_cast<size_t>(prize.m_ChosenResult)];
        EXPECT_EQ(EntriesOf(prize), (Entries{{std::string(shown.m_Image.Text()), 1}}));
        const SGain before = Purse();
        GrantRoulettePrize(prize);
        EXPECT_EQ(Difference(Purse(), before), shown.m_Value == 7 ? SGain{} : Bonus(shown.m_Value, 1));
    }
    EXPECT_GT(chosen[0], 0);
    EXPECT_GT(chosen[1], 0);
    EXPECT_GT(chosen[2], 0);
}

// Stars come with their award's progress and a save of the profile; a code no prize has grants nothing.
TEST_F(RoulettePrize, StarsAreSavedWithTheProfileAndUnknownCodesGiveNothing)
{
    GrantRoulettePrize(MakeRoulettePrize(11, Results("S B0 S")));
    CProfileManager fresh{vx::CPathString(m_Folder.Path().u16string())};
    fresh.LoadProfiles();
    ASSERT_EQ(fresh.GetProfileCount(), 1u);
    EXPECT_EQ(fresh.GetProfile(0)->GetShop().GetMoney().GetStars(), 1000);

    vx::test::CLogCapture log;
    for (const int code : {-1, 21})
    {
        const CRoulettePrize prize = MakeRoulettePrize(code, Results("T T T"));
        EXPECT_TRUE(prize.m_Entries.empty());
        EXPECT_TRUE(prize.m_Grants.empty());
    }
    EXPECT_EQ(log.CountContaining("no prize of code"), 2u);
}

// The developer's cheat Rn sets the results by the records' names and grants the prize of code n as a spin
// would, showing it in the prize dialog at once.
TEST_F(RoulettePrize, TheCheatGrantsEachCodesPrize)
{
    std::map<int, SGain> gains;
    for (const SPrizeCase& c : PrizeCases())
        gains.emplace(c.m_Code, c.m_Gain);
    for (int code = 0; code <= 20; ++code)
    {
        if (code == CRoulettePrize::NoPrize)
            continue;
        SCOPED_TRACE(code);
        CRouletteWindow* const window = OpenRoulette();
        Settle();
        const SGain before = Purse();
        CCheatEngine::Instance().Fire(CCheatEngine::CheatRollPrize, code);
        const SGain gain = Difference(Purse(), before);
        if (code == 20)
        {
            EXPECT_EQ(gain.m_Tokens, 0);
            EXPECT_EQ(gain.m_Stars, 0);
            EXPECT_EQ(gain.m_Bonuses[0] + gain.m_Bonuses[1] + gain.m_Bonuses[2] + gain.m_Bonuses[3] +
                          gain.m_Bonuses[4] + gain.m_Bonuses[5],
                      1);
        }
        else
            EXPECT_EQ(gain, gains.at(code));
        auto* const dialog = dynamic_cast<CRouletteAwardDialog*>(window->GetModal().Get());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetPrize().m_Code, code);
        dialog->Dismiss();
        Settle();
        EXPECT_EQ(Difference(Purse(), before), gain); // closing grants nothing more
        window->Dismiss();
        Settle();
    }
}

} // namespace
} // namespace game::test
