#pragma once

#include "Shop/ShopItemHouse.h"
#include "profiles/states/ShopState.h"

#include <cstdint>
#include <map>

namespace game
{

// The profile's shop and purse. The catalogue has no items yet, so the shop saves and restores the purse
// alone.
class CShop
{
public:
    CShop() = default;
    CShop(const CShop&) = delete;
    CShop& operator=(const CShop&) = delete;

    // The purse into "stars", "tokens" and "coins"; "items" refilled with one element per item.
    void SaveState(CShopState& state) const;
    // The purse from the state; a saved item the catalogue lacks is reported and skipped.
    void LoadState(const CShopState& state);
    // An empty purse, every item back to its first level.
    void Reset();

    int32_t GetStars() const { return m_Stars; }
    int32_t GetTokens() const { return m_Tokens; }
    int32_t GetCoins() const { return m_Coins; }
    void SetPurse(int32_t stars, int32_t tokens, int32_t coins);

    // The workshop item of the house type; null when the catalogue has none.
    const CShopItemHouse* GetHouseItem(int32_t houseType) const;
    // The workshop item of the house type at the purchased upgrade level, added when the catalogue has none.
    void SetHouseLevel(int32_t houseType, int level);

private:
    std::map<int32_t, CShopItemHouse> m_HouseItems;
    int32_t m_Stars = 0;
    int32_t m_Tokens = 0;
    int32_t m_Coins = 0;
};

} // namespace game
