#include "Shop/Shop.h"

#include "vx/misc/Assert.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace game
{
namespace
{

// A purse count never wraps round.
int32_t AddSaturated(int32_t count, int32_t amount)
{
    return static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{count} + amount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

constexpr int32_t s_BonusTypeCount = 6;

} // namespace

CShop::CShop()
{
    for (int32_t type = 0; type < s_BonusTypeCount; ++type)
        m_BonusItems.emplace_back(type);
}

void CShop::SaveState(CShopState& state) const
{
    state.m_Stars = m_Stars;
    state.m_Tokens = m_Tokens;
    state.m_Coins = m_Coins;
    state.m_Items.Clear();
}

void CShop::LoadState(const CShopState& state)
{
    SetPurse(state.m_Stars.Get(), state.m_Tokens.Get(), state.m_Coins.Get());
    // No item of the catalogue carries a saved identifier.
    for (size_t i = 0; i < state.m_Items.Size(); ++i)
        VX_ASSERT_MSG(false, u"item");
}

void CShop::Reset()
{
    SetPurse(0, 0, 0);
    for (Items* const items : {&m_AnimalItems, &m_ServiceItems})
        for (auto& [id, item] : *items)
            item.m_Upgrade = 0;
    for (auto& [type, item] : m_HouseItems)
        item.m_Upgrade = 0;
    for (CShopBonusItem& item : m_BonusItems)
        item.m_Count = 0;
}

const CShopItem* CShop::Find(const Items& items, std::string_view id)
{
    const auto found = items.find(id);
    return found != items.end() ? &found->second : nullptr;
}

void CShop::SetLevel(Items& items, std::string_view id, int level)
{
    auto found = items.find(id);
    if (found == items.end())
        found = items.emplace(std::string(id), CShopItem()).first;
    found->second.m_Upgrade = level;
}

const CShopItem* CShop::GetAnimalItem(std::string_view id) const
{
    return Find(m_AnimalItems, id);
}

const CShopItem* CShop::GetServiceItem(std::string_view id) const
{
    return Find(m_ServiceItems, id);
}

void CShop::SetAnimalLevel(std::string_view id, int level)
{
    SetLevel(m_AnimalItems, id, level);
}

void CShop::SetServiceLevel(std::string_view id, int level)
{
    SetLevel(m_ServiceItems, id, level);
}

const CShopItemHouse* CShop::GetHouseItem(int32_t houseType) const
{
    const auto found = m_HouseItems.find(houseType);
    return found != m_HouseItems.end() ? &found->second : nullptr;
}

void CShop::SetHouseLevel(int32_t houseType, int level)
{
    m_HouseItems[houseType].m_Upgrade = level;
}

CShopBonusItem* CShop::GetBonusItem(int32_t bonusType)
{
    const bool known = bonusType >= 0 && bonusType < static_cast<int32_t>(m_BonusItems.size());
    VX_ASSERT_MSG(known, u"0 && \"Unknown bonus type\"");
    return known ? &m_BonusItems[static_cast<size_t>(bonusType)] : nullptr;
}

void CShop::SetPurse(int32_t stars, int32_t tokens, int32_t coins)
{
    m_Stars = stars;
    m_Tokens = tokens;
    m_Coins = coins;
}

void CShop::AddStars(int32_t stars)
{
    m_Stars = AddSaturated(m_Stars, stars);
}

void CShop::AddTokens(int32_t tokens)
{
    m_Tokens = AddSaturated(m_Tokens, tokens);
}

} // namespace game
