/*
 * Builds lookup tables from the house, product and pet settings and answers queries by id or tag
 * name. Load empties the tables, and LoadGroup then walks each group, filling both directions of
 * the name mapping and handing product and pet elements to a callback that reads their nested
 * item. Lookups that miss assert and return a default value instead of failing. Level queries go
 * to a separately bound table, or to one reusable blank definition while none is bound.
 */
#include "Game/GameTypes.h"

#include "Game/houses/House.h"
#include "Game/levels/LevelTable.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"
#include "Game/TypeSettings.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"

#include <climits>

namespace game
{

namespace
{
// The element of the sale type key in items, searched in key order; an empty item, after the report,
// when there is none.
template <typename Item> Item FindItem(const std::map<int32_t, Item>& items, int64_t key, const char16_t* report)
{
    // The key comes in as 64 bits so that adding the pet base to a large id cannot overflow. A key
    // outside the 32-bit range counts as not found instead of being cut down to some other valid
    // key.
    const auto it = key >= INT32_MIN && key <= INT32_MAX ? items.find(static_cast<int32_t>(key)) : items.end();
    VX_ASSERT_MSG(it != items.end(), report);
    return it != items.end() ? it->second : Item();
}
} // namespace

CGameTypes& CGameTypes::Instance()
{
    static CGameTypes s_Types;
    return s_Types;
}

CGameTypes::CGameTypes() = default;

CGameTypes::~CGameTypes() = default;

void CGameTypes::Load()
{
    Load(CHouse::Settings().Group(), CProduct::Settings().Group(), CPet::Settings().Group());
}

void CGameTypes::Load(const vx::core::CSettingsGroup* houses, const vx::core::CSettingsGroup* products,
                      const vx::core::CSettingsGroup* pets)
{
    // LoadGroup empties only the name and id maps it is given, so the item maps have to be cleared
    // here.
    m_DepotItems.clear();
    m_SaleItems.clear();
    LoadGroup(houses, m_HouseNames, m_HouseIds, nullptr);
    const vx::IdString depotKey("depot_item");
    LoadGroup(products, m_ProductNames, m_ProductIds, [&](const vx::core::CSettingsGroup& element) {
        const vx::core::CSettingsGroup* depot = element.FindChild(depotKey, false);
        VX_ASSERT_MSG(depot, u"depot");
        if (!depot)
            return;
        CDepotItem item;
        item.Load(*depot);
        // Filed under the depot item's own type, not the product element's, so GetProductItem
        // finds it only when the two agree. A repeated type replaces the earlier item.
        m_DepotItems.insert_or_assign(item.m_Type, item);
    });
    const vx::IdString saleKey("sale_item");
    LoadGroup(pets, m_PetNames, m_PetIds, [&](const vx::core::CSettingsGroup& element) {
        const vx::core::CSettingsGroup* sale = element.FindChild(saleKey, false);
        VX_ASSERT_MSG(sale, u"sale");
        if (!sale)
            return;
        CSaleItem item;
        item.Load(*sale);
        // The sale item's own type has to include the base already: GetPetItem(3) looks for 1003.
        m_SaleItems.insert_or_assign(item.m_Type, item);
    });
}

void CGameTypes::LoadGroup(const vx::core::CSettingsGroup* group, IdToName& names, NameToId& ids,
                           const std::function<void(const vx::core::CSettingsGroup&)>& perElement)
{
    names.clear();
    ids.clear();
    VX_ASSERT_MSG(group, u"_group");
    // A null group leaves both maps empty, so nothing of a previous load survives.
    if (!group)
        return;
    const vx::IdString typeKey("type");
    for (const vx::core::CSettingsGroup::Ptr& element : group->Children())
    {
        // Declared inside the loop so that one element's number cannot carry over to the next.
        int32_t type = 0;
        element->ReadInt(typeKey, type);
        const std::string_view tag = element->Name().Text();
        // When two elements share a type, the later tag wins in this map, while both tags stay in
        // ids and lead to the same type.
        names.insert_or_assign(type, vx::IdString(tag));
        ids.insert_or_assign(std::string(tag), type);
        // Houses pass nullptr, which becomes an empty std::function; calling it would throw.
        if (perElement)
            perElement(*element);
    }
}

// An unknown name gives 0, which is also a possible type number, so the result alone does not tell
// a caller that the lookup failed.
int32_t CGameTypes::GetProductId(const vx::IdString& name) const
{
    const auto obj = m_ProductIds.find(name.Text());
    VX_ASSERT_MSG(obj != m_ProductIds.end(), u"obj != m_ProductIds.end() && \"Product ID wasn't found.\"");
    return obj != m_ProductIds.end() ? obj->second : 0;
}

vx::IdString CGameTypes::GetProductName(int32_t id) const
{
    const auto obj = m_ProductNames.find(id);
    VX_ASSERT_MSG(obj != m_ProductNames.end(),
                  u"obj != m_ProductNames.end() && \"Product String ID wasn't found.\"");
    return obj != m_ProductNames.end() ? obj->second : vx::IdString();
}

int32_t CGameTypes::GetPetId(const vx::IdString& name) const
{
    const auto obj = m_PetIds.find(name.Text());
    VX_ASSERT_MSG(obj != m_PetIds.end(), u"obj != m_PetIds.end() && \"Pet ID wasn't found.\"");
    return obj != m_PetIds.end() ? obj->second : 0;
}

vx::IdString CGameTypes::GetPetName(int32_t id) const
{
    const auto obj = m_PetNames.find(id);
    VX_ASSERT_MSG(obj != m_PetNames.end(), u"obj != m_PetNames.end() && \"Pet String ID wasn't found.\"");
    return obj != m_PetNames.end() ? obj->second : vx::IdString();
}

vx::IdString CGameTypes::GetHouseName(int32_t id) const
{
    const auto obj = m_HouseNames.find(id);
    VX_ASSERT_MSG(obj != m_HouseNames.end(), u"obj != m_HouseNames.end() && \"House String ID wasn't found.\"");
    return obj != m_HouseNames.end() ? obj->second : vx::IdString();
}

CDepotItem CGameTypes::GetProductItem(int32_t id) const
{
    return FindItem(m_DepotItems, id, u"0 && L\"There are no product with this ID\"");
}

CSaleItem CGameTypes::GetPetItem(int32_t id) const
{
    return FindItem(m_SaleItems, int64_t(id) + PetSaleTypeBase, u"0 && L\"There are no pet with this ID\"");
}

void CGameTypes::SetLevels(CLevelTable* levels)
{
    // Only the pointer is kept, so the table must stay alive while it is bound; null unbinds it.
    m_Levels = levels;
}

CLevelInfo& CGameTypes::GetLevel(int n)
{
    if (m_Levels)
        return m_Levels->Get(n);
    VX_ASSERT_MSG(n > 0 && n <= CLevelTable::Count, u"_num > 0 && _num <= LEVELS_COUNT");
    // One object serves all unbound calls, so this also resets what a reference from an earlier
    // call refers to.
    m_Unbound = CLevelInfo();
    return m_Unbound;
}

int32_t CGameTypes::FindLevel(int32_t n)
{
    // Compares the Name in each definition, not its position: if the definition at position 7 has
    // Name 12, FindLevel(12) returns 12.
    for (int i = 1; i <= CLevelTable::Count; ++i)
        if (GetLevel(i).GetName() == n)
            return n;
    return 0;
}

int CGameTypes::GetLevelCount() const
{
    return m_Levels ? m_Levels->GetLoadedCount() : 0;
}

} // namespace game
