#pragma once

#include "Shop/ShopItem.h"

#include <vector>

namespace game
{

// A workshop of the shop: the raw materials it takes (each id names an image) and the image of its product.
class CShopItemHouse : public CShopItem
{
public:
    std::vector<vx::IdString> m_RawMaterials;
    vx::IdString m_ProductImage;
};

} // namespace game
