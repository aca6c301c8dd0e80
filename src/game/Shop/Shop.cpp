/*
 * Builds the shop's four item lists from two settings trees, finds items in them and moves purse
 * and item state to and from the profile's saved state. Load reads the lists first and then hands
 * each item the address of the shop's purse, which CShopItem::Upgrade pays from. Saving, resetting
 * and preparing for a level all walk the lists through ForEachItem, while LoadState goes the other
 * way and finds the item for each record by id. The shop owns the items; the pointers it gives out
 * are borrowed.
 */
#include "Shop/Shop.h"

#include "Core/GameEvents.h"
#include "Game/levels/LevelInfo.h"
#include "Game/levels/LevelState.h"
#include "Misc/GameResources.h"
#include "Shop/ShopHooks.h"
#include "profiles/states/ShopState.h"

#include "vx/core/Settings.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>

namespace game
{
namespace
{

// A linear search in catalogue order, so of two items with the same id the first one wins.
template <typename Item> Item* FindIn(const std::vector<std::unique_ptr<Item>>& items, std::string_view id)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [id](const auto& item) { return item->GetId() == id; });
    return found != items.end() ? found->get() : nullptr;
}

// The group's children in document order, each an item of the list.
template <typename Item>
void ReadGroup(const vx::core::CSettingsGroup& shop, const char* group,
               std::vector<std::unique_ptr<Item>>& items)
{
    const vx::core::CSettingsGroup* const tag = shop.FindChild(vx::IdString(group), false);
    VX_ASSERT_MSG(tag, u"_items_tag");
    if (!tag)
        return;
    for (const vx::core::CSettingsGroup::Ptr& element : tag->Children())
        items.push_back(std::make_unique<Item>(*element));
}

// A saved purse count; a negative one reads 0.
int32_t SavedCount(const char* what, int32_t value)
{
    // For example, a saved -5 is logged and becomes 0, while 0 and above pass unchanged.
    if (value >= 0)
        return value;
    VX_LOG("game", vx::misc::LogWarning, "The saved shop holds %d %s: read as 0", value, what);
    return 0;
}

} // namespace

CShop::CShop()
{
    Load();
}

CShopItem* CShop::GetAnimalItem(std::string_view id) const
{
    return FindIn(m_Animals, id);
}

CShopItem* CShop::GetServiceItem(std::string_view id) const
{
    return FindIn(m_Services, id);
}

CShopItemHouse* CShop::GetHouseItem(int32_t houseType) const
{
    const auto found = std::find_if(m_Houses.begin(), m_Houses.end(),
                                    [houseType](const auto& item) { return item->GetType() == houseType; });
    return found != m_Houses.end() ? found->get() : nullptr;
}

CShopBonusItem* CShop::GetBonusItem(int32_t kind) const
{
    const auto found = std::find_if(m_Bonuses.begin(), m_Bonuses.end(),
                                    [kind](const auto& item) { return item->m_BonusType == kind; });
    VX_ASSERT_MSG(found != m_Bonuses.end(), u"0 && \"Unknown bonus type\"");
    return found != m_Bonuses.end() ? found->get() : nullptr;
}

// Ids are not checked for being unique across the lists, so an id used twice resolves to the
// earlier list, here and when LoadState looks up a saved record.
CShopItem* CShop::FindItem(std::string_view id) const
{
    if (CShopItem* const animal = FindIn(m_Animals, id))
        return animal;
    if (CShopItem* const house = FindIn(m_Houses, id))
        return house;
    if (CShopItem* const service = FindIn(m_Services, id))
        return service;
    return FindIn(m_Bonuses, id);
}

void CShop::Load()
{
    // Both results live until the inner Load returns, which is long enough because the items copy
    // their texts and numbers out of the trees.
    Load(*LoadSettingsFile(vx::IdString("shop")), *LoadSettingsFile(vx::IdString("houses")));
}

void CShop::Load(const vx::core::CSettingsGroup& shopFile, const vx::core::CSettingsGroup& housesFile)
{
    // This destroys every item, so item pointers taken before a reload must be fetched again.
    // Levels and bonus counts go with the items; the purse and the coins stay.
    m_Animals.clear();
    m_Houses.clear();
    m_Services.clear();
    m_Bonuses.clear();
    m_Token = {};
    const vx::core::CSettingsGroup* const shop = shopFile.FindChild(vx::IdString("shop"), false);
    VX_ASSERT_MSG(shop || shopFile.Children().empty(), u"shop");
    const vx::core::CSettingsGroup* const houses = housesFile.FindChild(vx::IdString("houses"), false);
    VX_ASSERT_MSG(houses || housesFile.Children().empty(), u"houses");
    // A missing "shop" element leaves the whole catalogue empty, whereas missing "houses" only
    // leaves the house list empty, which ReadHouses handles.
    if (!shop)
        return;
    ReadGroup(*shop, "animals", m_Animals);
    ReadGroup(*shop, "services", m_Services);
    ReadHouses(*shop, houses);
    ReadGroup(*shop, "bonuses", m_Bonuses);
    ReadToken(*shop);
    // Runs after all lists are filled, since an item without a purse refuses every Upgrade. The
    // address stays good because the shop cannot be copied and m_Money is a direct member.
    ForEachItem([this](CShopItem& item) { Adopt(item); });
}

// The shop's own "houses" element decides which houses are sold and in what order; the second tree
// only adds details, joined by equal tag name. A house without a partner there is left out of the
// list.
void CShop::ReadHouses(const vx::core::CSettingsGroup& shop, const vx::core::CSettingsGroup* houses)
{
    const vx::core::CSettingsGroup* const tag = shop.FindChild(vx::IdString("houses"), false);
    VX_ASSERT_MSG(tag, u"_items_tag");
    if (!tag || !houses)
        return;
    for (const vx::core::CSettingsGroup::Ptr& element : tag->Children())
    {
        const vx::core::CSettingsGroup* const house =
            houses->FindChild(vx::IdString(element->Name().Text()), false);
        VX_ASSERT_MSG(house, u"house_tag");
        if (house)
            m_Houses.push_back(std::make_unique<CShopItemHouse>(*element, *house));
    }
}

void CShop::ReadToken(const vx::core::CSettingsGroup& shop)
{
    const vx::core::CSettingsGroup* const token = shop.FindChild(vx::IdString("token"), false);
    // The offer is optional: without the element m_Token keeps the empty texts and the price 0
    // that Load gave it.
    if (!token)
        return;
    m_Token.m_Name = token->GetString(vx::IdString("name"));
    m_Token.m_Description = token->GetString(vx::IdString("desc"));
    m_Token.m_Image = token->GetString(vx::IdString("image"));
    m_Token.m_Stars = token->GetAttributeInt(vx::IdString("stars"));
}

// The method is const, yet visitors get changeable items, because a const unique_ptr still points
// to a non-const object. Reset relies on that.
void CShop::ForEachItem(const ItemVisitor& visit) const
{
    for (const auto& item : m_Animals)
        visit(*item);
    for (const auto& item : m_Houses)
        visit(*item);
    for (const auto& item : m_Services)
        visit(*item);
    for (const auto& item : m_Bonuses)
        visit(*item);
}

void CShop::SaveState(CShopState& state) const
{
    state.m_Stars = m_Money.GetStars();
    state.m_Tokens = m_Money.GetTokens();
    state.m_Coins = m_Coins;
    // Emptied first, or a second save into the same state would append every record again.
    state.m_Items.Clear();
    ForEachItem([&state](CShopItem& item) { item.SaveState(state.m_Items.Add()); });
}

void CShop::LoadState(const CShopState& state)
{
    m_Money.SetStars(SavedCount("stars", state.m_Stars.Get()));
    m_Money.SetTokens(SavedCount("tokens", state.m_Tokens.Get()));
    m_Coins = SavedCount("coins", state.m_Coins.Get());
    // Items without a record keep the level or count they have now, so a caller who wants only the
    // saved state has to call Reset beforehand.
    for (const auto& record : state.m_Items.GetElements())
    {
        CShopItem* const item = FindItem(record->m_Id.Get().Text());
        VX_ASSERT_MSG(item, u"shop_item");
        if (item)
            item->LoadState(*record);
    }
    // Raised last, so listeners already see the loaded items as well as the purse.
    CGameEvents::Instance().MoneyChanged.Raise(m_Money);
}

void CShop::Reset()
{
    // Assigns into the same object, so the purse pointers held by the items stay valid. No event
    // is raised here.
    m_Money = {};
    m_Coins = 0;
    ForEachItem([](CShopItem& item) { item.Reset(); });
}

void CShop::PrepareItemsForLevel()
{
    ForEachItem([](CShopItem& item) { item.PrepareForLevel(); });
}

bool IsHouseInOpenLevel(const CShopItemHouse& item)
{
    const auto& openLevel = ShopHooks().m_OpenLevel;
    // Calling an empty std::function would throw, so without the hook no house counts as being in
    // an open level.
    if (!openLevel)
        return false;
    for (int32_t n = 1; n <= LEVELS_COUNT; ++n)
    {
        const CLevelInfo* const level = openLevel(n);
        if (level &&
            std::any_of(level->GetHouses().begin(), level->GetHouses().end(),
                        [&item](const CLevelInfo::SHouse& house) { return house.m_Type == item.GetType(); }))
            return true;
    }
    return false;
}

} // namespace game
