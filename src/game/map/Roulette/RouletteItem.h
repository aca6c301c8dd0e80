#pragma once

#include "vx/misc/String.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// One prize record of the roulette's strip, copied by value everywhere.
struct CRouletteItem
{
    static constexpr std::string_view TypeToken = "token";
    static constexpr std::string_view TypeStar = "star";
    static constexpr std::string_view TypeBonus = "bonus";
    static constexpr std::string_view TypeNone = "none";

    std::string m_Name;  // the key the developer's cheat looks records up by
    std::string m_Type;  // "token", "star", "bonus" or "none"
    int32_t m_Value = 0; // for a bonus its type 0 .. 5; read by no other rule
    vx::IdString m_Image;

    bool IsBonus() const { return m_Type == TypeBonus; }
};

// The records under the three reels, left to right.
using RouletteResults = std::array<CRouletteItem, 3>;

// The "item" children of the group "roulette_items", in strip order: "name", "type", "value", "image"; a value
// missing, empty or not a whole number reads as 0 (the last one logged).
std::vector<CRouletteItem> ReadRouletteItems(const vx::core::CSettingsGroup& items);

// The first record of that name; with none the assertion "0" and the first record, and over an empty list a
// blank ("none") record.
CRouletteItem FindItemByName(const std::vector<CRouletteItem>& items, std::string_view name);

// The prize code 0 .. 20 of the three results (2: no prize).
int EvaluatePrize(const RouletteResults& results);

} // namespace game
