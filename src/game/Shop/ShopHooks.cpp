/*
 * Holds the one shared hook table, created on first use.
 */
#include "Shop/ShopHooks.h"

namespace game
{

SShopHooks& ShopHooks()
{
    static SShopHooks hooks;
    return hooks;
}

} // namespace game
