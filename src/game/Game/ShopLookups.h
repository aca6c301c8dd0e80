#pragma once

#include "Shop/ShopHooks.h"

namespace game
{

// Gives the shop the game types' pictures of products and sale items, and the level definitions open in
// the current profile, while it lives; the lookups before it come back after. Made before the profiles
// load, since the house items read their pictures then.
class CShopLookups
{
public:
    CShopLookups();
    ~CShopLookups();
    CShopLookups(const CShopLookups&) = delete;
    CShopLookups& operator=(const CShopLookups&) = delete;

private:
    SShopHooks m_Previous;
};

} // namespace game
