#pragma once

#include "Shop/Shop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace game::test
{

// The catalogue item of the id at the upgrade level; a test failure when the shop has no such item.
inline void SetItemLevel(CShop& shop, std::string_view id, int32_t level)
{
    CShopItem* const item = shop.FindItem(id);
    ASSERT_NE(item, nullptr) << id;
    item->m_UpgradeLevel = level;
}

// The same for the house item of the house type.
inline void SetHouseLevel(CShop& shop, int32_t houseType, int32_t level)
{
    CShopItemHouse* const item = shop.GetHouseItem(houseType);
    ASSERT_NE(item, nullptr) << "house type " << houseType;
    item->m_UpgradeLevel = level;
}

} // namespace game::test
