#pragma once

#include "Game/levels/LevelInfo.h"
#include "Game/objects/DepotItem.h"
#include "Game/objects/SaleItem.h"

#include "vx/misc/String.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CLevelTable;

// The game's type tables: type id and tag name of every house, product and animal kind, each product's
// depot item and each animal kind's sale item; made on first use and filled once at start-up. They also
// lead to the application's level definitions.
class CGameTypes
{
public:
    // An animal kind's sale item is filed under this plus its pet type id.
    static constexpr int32_t PetSaleTypeBase = 1000;

    static CGameTypes& Instance();

    CGameTypes();
    virtual ~CGameTypes();

    // From the settings the house, product and pet classes loaded at start-up.
    void Load();
    // From the groups "houses", "products" and "pets" (null: reported as "_group"), each holding one
    // element per type; the tables are emptied first.
    void Load(const vx::core::CSettingsGroup* houses, const vx::core::CSettingsGroup* products,
              const vx::core::CSettingsGroup* pets);

    // A failed lookup is reported and answers id 0, an empty name or an empty item.
    int32_t GetProductId(const vx::IdString& name) const;
    vx::IdString GetProductName(int32_t id) const;
    int32_t GetPetId(const vx::IdString& name) const;
    vx::IdString GetPetName(int32_t id) const;
    vx::IdString GetHouseName(int32_t id) const;
    // A copy of the product's depot item.
    CDepotItem GetProductItem(int32_t id) const;
    // A copy of the sale item filed under PetSaleTypeBase + id.
    CSaleItem GetPetItem(int32_t id) const;

    // The level definitions the application read; unbound, every level is a fresh definition.
    void SetLevels(CLevelTable* levels);
    // Level n, 1 to 90 (outside: reported, a fresh definition).
    CLevelInfo& GetLevel(int n);
    // The Name of the first definition whose Name is n; 0 when none.
    int32_t FindLevel(int32_t n);
    // How many definitions the application read; 0 unbound.
    int GetLevelCount() const;

private:
    using NameToId = std::map<std::string, int32_t, std::less<>>;
    using IdToName = std::map<int32_t, vx::IdString>;

    // Maps every element of the group; each calls perElement for the types that keep an item.
    static void LoadGroup(const vx::core::CSettingsGroup* group, IdToName& names, NameToId& ids,
                          const std::function<void(const vx::core::CSettingsGroup&)>& perElement);

    std::map<int32_t, CDepotItem> m_DepotItems;
    std::map<int32_t, CSaleItem> m_SaleItems;
    IdToName m_HouseNames;
    NameToId m_HouseIds;
    IdToName m_ProductNames;
    NameToId m_ProductIds;
    IdToName m_PetNames;
    NameToId m_PetIds;
    CLevelTable* m_Levels = nullptr;
    CLevelInfo m_Unbound;
};

} // namespace game
