#pragma once

#include "Shop/Currency.h"
#include "Shop/ShopBonusItem.h"
#include "Shop/ShopItem.h"
#include "Shop/ShopItemHouse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CShopState;

// The profile's shop and purse: stars, tokens and coins, and the catalogue of the resources "shop" and
// "houses" with what the player bought of it (animals, houses, services, bonuses, each in catalogue
// order), and the offer of tokens for stars.
class CShop
{
public:
    // The catalogue's token offer.
    struct SToken
    {
        std::string m_Name, m_Description, m_Image;
        int32_t m_Stars = 0; // the price of one token
    };

    // An empty purse and the catalogue loaded.
    CShop();
    CShop(const CShop&) = delete;
    CShop& operator=(const CShop&) = delete;

    CCurrency& GetMoney() { return m_Money; }
    const CCurrency& GetMoney() const { return m_Money; }
    int32_t GetCoins() const { return m_Coins; }
    void SetCoins(int32_t coins) { m_Coins = coins; }

    const std::vector<std::unique_ptr<CShopItem>>& GetAnimals() const { return m_Animals; }
    const std::vector<std::unique_ptr<CShopItemHouse>>& GetHouses() const { return m_Houses; }
    const std::vector<std::unique_ptr<CShopItem>>& GetServices() const { return m_Services; }
    const std::vector<std::unique_ptr<CShopBonusItem>>& GetBonuses() const { return m_Bonuses; }

    // The item of the animals ("cat", "dog") or of the services ("car", "cage", ...) with the id; null for
    // none.
    CShopItem* GetAnimalItem(std::string_view id) const;
    CShopItem* GetServiceItem(std::string_view id) const;
    // The first house item of the house type; null for none.
    CShopItemHouse* GetHouseItem(int32_t houseType) const;
    // The first bonus item of the kind (0 .. 5); null after the assertion "Unknown bonus type" for none.
    CShopBonusItem* GetBonusItem(int32_t kind) const;
    // The first item with the id among animals, houses, services and bonuses, searched in that order.
    CShopItem* FindItem(std::string_view id) const;
    const SToken& GetToken() const { return m_Token; }

    // Reads the catalogue anew from the resources "shop" and "houses".
    void Load();
    // The same from the two documents' trees: a document without its element "shop" or "houses" is reported
    // (an empty one, which its reader has logged, is not) and each missing part skipped.
    void Load(const vx::core::CSettingsGroup& shopFile, const vx::core::CSettingsGroup& housesFile);
    // The purse into "stars", "tokens" and "coins"; "items" refilled with one record per item, animals
    // first, then houses, services and bonuses.
    void SaveState(CShopState& state) const;
    // The purse (a negative count reads 0, with a level-2 line) and each record into the item of its id
    // (one the catalogue lacks is reported and skipped), then MoneyChanged.
    void LoadState(const CShopState& state);
    // An empty purse, every item at level 0, no bonus units.
    void Reset();
    // A level window opens.
    void PrepareItemsForLevel();

private:
    using ItemVisitor = std::function<void(CShopItem&)>;

    void ReadHouses(const vx::core::CSettingsGroup& shop, const vx::core::CSettingsGroup* houses);
    void ReadToken(const vx::core::CSettingsGroup& shop);
    // Every item in save order.
    void ForEachItem(const ItemVisitor& visit) const;
    void Adopt(CShopItem& item) { item.m_Purse = &m_Money; }

    CCurrency m_Money;
    int32_t m_Coins = 0;
    std::vector<std::unique_ptr<CShopItem>> m_Animals;
    std::vector<std::unique_ptr<CShopItemHouse>> m_Houses;
    std::vector<std::unique_ptr<CShopItem>> m_Services;
    std::vector<std::unique_ptr<CShopBonusItem>> m_Bonuses;
    SToken m_Token;
};

// Whether some level open in the current profile has a house of the item's type.
bool IsHouseInOpenLevel(const CShopItemHouse& item);

} // namespace game
