/*
 * Translates a prize code into two parallel lists: entries for the dialog to show and grants for
 * the purse to pay. One branch handles each code or range of codes, and the ranges carry the bonus
 * type inside the code itself. Nothing is credited here, so the caller has to pass the result to
 * GrantRoulettePrize(). Except for the draw made for code 20, the result depends only on the
 * arguments.
 */
#include "map/Roulette/RoulettePrize.h"

#include "Misc/GameMath.h"

#include "vx/misc/Log.h"

namespace game
{
namespace
{

using EKind = CRoulettePrize::SGrant::EKind;

constexpr int BonusTypes = 6;

void Show(CRoulettePrize& prize, int32_t count, const vx::IdString& image)
{
    prize.m_Entries.push_back({count, image});
}

// The bonus type matters only for EKind::Bonus; token and star grants leave it at 0 and the payer
// does not read it.
void Grant(CRoulettePrize& prize, EKind kind, int32_t amount, int32_t bonusType = 0)
{
    prize.m_Grants.push_back({kind, amount, bonusType});
}

} // namespace

const vx::IdString RouletteStarImage("roulet_item_7");
const vx::IdString RouletteTokenImage("roulet_item_8");

CRoulettePrize MakeRoulettePrize(int code, const RouletteResults& results)
{
    CRoulettePrize prize;
    prize.m_Code = code;
    prize.m_Results = results;
    const CRouletteItem& first = results[0];
    if (code == 0)
    {
        Show(prize, 7, first.m_Image);
        Grant(prize, EKind::Tokens, 7);
    }
    else if (code == 1)
    {
        // One token more than the entry tells.
        Show(prize, 5000, first.m_Image);
        Grant(prize, EKind::Stars, 5000);
        Grant(prize, EKind::Tokens, 1);
    }
    else if (code >= 3 && code <= 8)
    {
        Show(prize, 5, first.m_Image);
        Show(prize, 1, RouletteTokenImage);
        // Reverses the numbering of EvaluatePrize(), which returns 8 - k for three bonuses of type
        // k: code 3 pays type 5 and code 8 pays type 0. Both places must change together.
        Grant(prize, EKind::Bonus, 5, 8 - code);
        Grant(prize, EKind::Tokens, 1);
    }
    else if (code == 9)
    {
        Show(prize, 500, RouletteStarImage);
        Show(prize, 3, RouletteTokenImage);
        Grant(prize, EKind::Stars, 500);
        Grant(prize, EKind::Tokens, 3);
    }
    else if (code == 10)
    {
        Show(prize, 3, RouletteTokenImage);
        Grant(prize, EKind::Tokens, 3);
    }
    else if (code == 11)
    {
        Show(prize, 1000, RouletteStarImage);
        Grant(prize, EKind::Stars, 1000);
    }
    else if (code >= 12 && code <= 17)
    {
        // The pair is 1-2, 1-3 or 2-3: the first result shows it when it is one of the pair, else the second.
        const int32_t type = 17 - code;
        // Code 14 means type 3. With results token, bonus 3, bonus 3 the first is not in the pair,
        // so the second supplies the picture; with bonus 3, token, bonus 3 the first does.
        const bool firstInPair = first.IsBonus() && first.m_Value == type;
        Show(prize, 3, firstInPair ? first.m_Image : results[1].m_Image);
        Grant(prize, EKind::Bonus, 3, type);
    }
    else if (code == 18)
    {
        Show(prize, 1, RouletteTokenImage);
        Grant(prize, EKind::Tokens, 1);
    }
    else if (code == 19)
    {
        Show(prize, 500, RouletteStarImage);
        Grant(prize, EKind::Stars, 500);
    }
    else if (code == 20)
    {
        // The upper bound is exclusive, so this draws index 0, 1 or 2. The draw is stored because
        // the picture and the grant must both come from the same result.
        prize.m_ChosenResult = RandomRange(0, 3);
        const CRouletteItem& chosen = results[static_cast<size_t>(prize.m_ChosenResult)];
        Show(prize, 1, chosen.m_Image);
        // The type later selects a bonus item, so a value outside 0 .. 5 adds no grant and is
        // logged instead.
        if (chosen.m_Value >= 0 && chosen.m_Value < BonusTypes)
            Grant(prize, EKind::Bonus, 1, chosen.m_Value);
        else
            VX_LOG("game", vx::misc::LogError, "The roulette's record '%s' names bonus type %d, which no bonus has",
                   chosen.m_Name.c_str(), chosen.m_Value);
    }
    else if (code != CRoulettePrize::NoPrize)
        VX_LOG("game", vx::misc::LogError, "The roulette has no prize of code %d", code);
    return prize;
}

} // namespace game
