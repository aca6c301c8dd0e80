#include "Shop/Shop.h"

#include "vx/misc/Assert.h"

namespace game
{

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
    for (auto& [type, item] : m_HouseItems)
        item.m_Upgrade = 0;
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

void CShop::SetPurse(int32_t stars, int32_t tokens, int32_t coins)
{
    m_Stars = stars;
    m_Tokens = tokens;
    m_Coins = coins;
}

} // namespace game
