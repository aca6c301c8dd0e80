#pragma once

#include "vx/misc/Ptr.h"

#include <functional>

namespace game
{

class CShop;
class CShopItemHouse;
class CTipWidget;
class CWindow;

// What the shop window and its entries need from the layers above the shop, installed by them (the
// application): the current profile's shop and progress, the saves, the workshop tool tip and the award
// pop-ups. An empty hook does nothing and finds nothing.
struct SShopWindowHooks
{
    // The current profile's shop; null without a profile.
    std::function<CShop*()> m_CurrentShop;
    // The current profile's complete levels among all 90.
    std::function<int()> m_CompleteLevels;
    // Every profile and the game settings are saved.
    std::function<void()> m_SaveAll;
    // A tool tip of the workshop item, not yet attached.
    std::function<vx::misc::CPtr<CTipWidget>(CShopItemHouse& item)> m_HouseToolTip;
    // The pop-up of the first award waiting in the current profile is shown in the window and that award
    // leaves the waiting list, the others stay; false when none waits.
    std::function<bool(CWindow& window)> m_ShowNextAward;
};

SShopWindowHooks& ShopWindowHooks();

// Through the hooks: the current profile's shop (null without one) and its complete levels (0 without).
CShop* CurrentShop();
int CompleteLevels();

// Tokens are sold, and the roulette opens, once this many levels are complete.
constexpr int TokenSaleLevels = 5;

} // namespace game
