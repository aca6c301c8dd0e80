/*
 * Connects the shop window to the profiles, saves, workshop tool tip and awards by filling the
 * shared hooks. The shop, level count and award hooks look up the current profile at each call and
 * answer null, 0 or false when there is none.
 */
#include "ShopWindowHooksSetup.h"

#include "Awards/Awards.h"
#include "Game/HouseToolTipWidget.h"
#include "Shop/ShopWindowHooks.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

namespace game
{

void SetUpShopWindowHooks()
{
    SShopWindowHooks& hooks = ShopWindowHooks();
    hooks.m_CurrentShop = []() -> CShop*
    {
        CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
        return profile ? &profile->GetShop() : nullptr;
    };
    hooks.m_CompleteLevels = []
    {
        const CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
        return profile ? profile->GetCompleteLevelsCount() : 0;
    };
    hooks.m_SaveAll = [] { CProfileManager::Instance().SaveSettings(); };
    hooks.m_HouseToolTip = [](CShopItemHouse& item) -> vx::misc::CPtr<CTipWidget>
    {
        const vx::misc::CPtr<CHouseToolTipWidget> tip = new CHouseToolTipWidget();
        // SetHouse takes no argument, so the item has to be in place first.
        tip->m_Item = &item;
        tip->SetHouse();
        return tip;
    };
    hooks.m_ShowNextAward = [](CWindow& window)
    {
        CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
        if (!profile || profile->GetAwards().GetWaiting().empty())
            return false;
        profile->GetAwards().ShowPendingMessage(&window);
        return true;
    };
}

void ClearShopWindowHooks()
{
    // Assigning a fresh struct empties all the hooks at once, so CurrentShop gives null again.
    ShopWindowHooks() = SShopWindowHooks();
}

} // namespace game
