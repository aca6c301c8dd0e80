/*
 * Turns the settings' prize records into values and sorts three landed records into one prize
 * code. ReadRouletteItems() builds the strip's list, FindItemByName() picks a record from it, and
 * EvaluatePrize() works only on the three results it is given, using the small counting and
 * matching helpers above it. Nothing is shared between calls except the attribute names.
 */
#include "map/Roulette/RouletteItem.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"

namespace game
{
namespace
{

using Type = std::string_view;

bool Is(const CRouletteItem& item, Type type)
{
    return item.m_Type == type;
}

int CountOf(const RouletteResults& results, Type type)
{
    int count = 0;
    for (const CRouletteItem& item : results)
        count += Is(item, type) ? 1 : 0;
    return count;
}

bool AllBonusesOf(const RouletteResults& results, int value)
{
    for (const CRouletteItem& item : results)
        if (!item.IsBonus() || item.m_Value != value)
            return false;
    return true;
}

// Two of the reels, the pairs 1-2, 1-3 and 2-3 in turn, show bonuses of that value.
bool PairOfBonuses(const RouletteResults& results, int value)
{
    constexpr int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : pairs)
    {
        const CRouletteItem& a = results[static_cast<size_t>(pair[0])];
        const CRouletteItem& b = results[static_cast<size_t>(pair[1])];
        if (a.IsBonus() && b.IsBonus() && a.m_Value == value && b.m_Value == value)
            return true;
    }
    return false;
}

} // namespace

std::vector<CRouletteItem> ReadRouletteItems(const vx::core::CSettingsGroup& items)
{
    static const vx::IdString name("name"), type("type"), value("value"), image("image");
    std::vector<CRouletteItem> read;
    const vx::core::CSettingsGroup* child = items.FirstChild();
    VX_ASSERT_MSG(child, u"item");
    for (; child; child = child->NextSibling())
    {
        CRouletteItem& item = read.emplace_back();
        child->ReadString(name, item.m_Name);
        child->ReadString(type, item.m_Type);
        item.m_Value = child->GetAttributeInt(value);
        item.m_Image = child->GetAttributeId(image);
    }
    return read;
}

CRouletteItem FindItemByName(const std::vector<CRouletteItem>& items, std::string_view name)
{
    for (const CRouletteItem& item : items)
        if (item.m_Name == name)
            return item;
    VX_ASSERT_MSG(false, u"0");
    if (items.empty())
    {
        // front() may not be called on an empty vector, so a record is made up here. Its type has
        // to be set, because a fresh record's type is an empty string rather than "none".
        CRouletteItem blank;
        blank.m_Type = CRouletteItem::TypeNone;
        return blank;
    }
    return items.front();
}

// The rules run from the strictest to the loosest and the first match wins, so their order is part
// of the result. Two stars and a token, for example, fail every exact rule and end at 18, because
// the test for a token comes before the test for a star.
int EvaluatePrize(const RouletteResults& results)
{
    const int tokens = CountOf(results, CRouletteItem::TypeToken);
    const int stars = CountOf(results, CRouletteItem::TypeStar);
    const int bonuses = CountOf(results, CRouletteItem::TypeBonus);
    if (tokens == 3)
        return 0;
    if (stars == 3)
        return 1;
    // Three bonuses of type 5 give code 3 and three of type 0 give code 8. This has to precede the
    // pair rule below, which three equal bonuses would also satisfy.
    for (int k = 5; k >= 0; --k)
        if (AllBonusesOf(results, k))
            return 8 - k;
    if (tokens == 2 && stars == 1)
        return 9;
    if (tokens == 2 && bonuses == 1)
        return 10;
    if (stars == 2 && bonuses == 1)
        return 11;
    // One "none" rules out the pair, single token and single star prizes below: two equal bonuses
    // beside it still give 2.
    if (CountOf(results, CRouletteItem::TypeNone) > 0)
        return 2;
    for (int k = 5; k >= 0; --k)
        if (PairOfBonuses(results, k))
            return 17 - k;
    if (tokens > 0)
        return 18;
    if (stars > 0)
        return 19;
    // Pairs of types 0 .. 5 have already returned, so bonuses 0, 2 and 4 arrive here and give 20.
    // Three equal values outside that range, such as 7, 7, 7, fall through to 2.
    if (bonuses == 3 && !(results[0].m_Value == results[1].m_Value && results[1].m_Value == results[2].m_Value))
        return 20;
    return 2;
}

} // namespace game
