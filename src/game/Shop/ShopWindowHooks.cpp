/*
 * Keeps one shared set of hooks, built on first use, and lets callers ask for shop and progress
 * without testing for empty hooks.
 */
#include "Shop/ShopWindowHooks.h"

namespace game
{

SShopWindowHooks& ShopWindowHooks()
{
    static SShopWindowHooks s_Hooks;
    return s_Hooks;
}

CShop* CurrentShop()
{
    const SShopWindowHooks& hooks = ShopWindowHooks();
    return hooks.m_CurrentShop ? hooks.m_CurrentShop() : nullptr;
}

int CompleteLevels()
{
    const SShopWindowHooks& hooks = ShopWindowHooks();
    return hooks.m_CompleteLevels ? hooks.m_CompleteLevels() : 0;
}

} // namespace game
