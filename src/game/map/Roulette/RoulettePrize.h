#pragma once

#include "map/Roulette/RouletteItem.h"

#include "vx/misc/String.h"

#include <cstdint>
#include <vector>

namespace game
{

// What one spin wins: the entries the prize dialog shows and what the purse and the bonus items receive,
// worked out once from the prize code and the three results.
struct CRoulettePrize
{
    static constexpr int NoPrize = 2;

    // One picture with its count in the prize dialog.
    struct SEntry
    {
        int32_t m_Count = 0;
        vx::IdString m_Image;
    };
    // One credit, made in order.
    struct SGrant
    {
        enum class EKind
        {
            Tokens,
            Stars,
            Bonus,
        };
        EKind m_Kind = EKind::Tokens;
        int32_t m_Amount = 0;
        int32_t m_BonusType = 0; // for a bonus, 0 .. 5
    };

    int m_Code = NoPrize;
    RouletteResults m_Results;
    int m_ChosenResult = -1; // code 20: the result whose bonus is won
    std::vector<SEntry> m_Entries;
    std::vector<SGrant> m_Grants;
};

// The fixed pictures of the star and token entries that are not a reel's.
extern const vx::IdString RouletteStarImage;  // "roulet_item_7"
extern const vx::IdString RouletteTokenImage; // "roulet_item_8"

// The prize of the code; code 20 draws the result it grants. Codes 2 and outside 0 .. 20 win nothing, and
// neither does a bonus whose type is outside 0 .. 5.
CRoulettePrize MakeRoulettePrize(int code, const RouletteResults& results);

} // namespace game
