#pragma once

#include "Shop/ShopBonusItem.h"
#include "Shop/ShopItem.h"
#include "Shop/ShopItemHouse.h"
#include "profiles/states/ShopState.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

// The profile's shop and purse. The catalogue has no items yet, so the shop saves and restores the purse
// alone.
class CShop
{
public:
    CShop();
    CShop(const CShop&) = delete;
    CShop& operator=(const CShop&) = delete;

    // The purse into "stars", "tokens" and "coins"; "items" refilled with one element per item.
    void SaveState(CShopState& state) const;
    // The purse from the state; a saved item the catalogue lacks is reported and skipped.
    void LoadState(const CShopState& state);
    // An empty purse, every item back to its first level.
    void Reset();
    // A level window opens: no item of today's catalogue changes for a level.
    void PrepareItemsForLevel() {}

    int32_t GetStars() const { return m_Stars; }
    int32_t GetTokens() const { return m_Tokens; }
    int32_t GetCoins() const { return m_Coins; }
    void SetPurse(int32_t stars, int32_t tokens, int32_t coins);

    // A level's pay into the purse (the end-level dialog's): stars, tokens and the coins carried over.
    void AddStars(int32_t stars);
    void AddTokens(int32_t tokens);
    void SetCoins(int32_t coins) { m_Coins = coins; }

    // The item of the animals ("cat", "dog") or of the services ("cage", "airplane", ...) with the id; null
    // when the catalogue has none.
    const CShopItem* GetAnimalItem(std::string_view id) const;
    const CShopItem* GetServiceItem(std::string_view id) const;
    // The item of the id at the purchased upgrade level, added when the catalogue has none.
    void SetAnimalLevel(std::string_view id, int level);
    void SetServiceLevel(std::string_view id, int level);
    // The workshop item of the house type; null when the catalogue has none.
    const CShopItemHouse* GetHouseItem(int32_t houseType) const;
    // The workshop item of the house type at the purchased upgrade level, added when the catalogue has none.
    void SetHouseLevel(int32_t houseType, int level);
    // The bonus item of the type (0 .. 5), one per type with no units yet; null, after an assertion, for
    // any other type.
    CShopBonusItem* GetBonusItem(int32_t bonusType);

private:
    using Items = std::map<std::string, CShopItem, std::less<>>;
    static const CShopItem* Find(const Items& items, std::string_view id);
    static void SetLevel(Items& items, std::string_view id, int level);

    Items m_AnimalItems;
    Items m_ServiceItems;
    std::map<int32_t, CShopItemHouse> m_HouseItems;
    std::vector<CShopBonusItem> m_BonusItems; // by type
    int32_t m_Stars = 0;
    int32_t m_Tokens = 0;
    int32_t m_Coins = 0;
};

} // namespace game
