/*
 * Looks up a service's settings in the application's configuration and the level bought for it in
 * the current profile's shop.
 */
#include "Game/service/ServiceConfig.h"

#include "Shop/Shop.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/core/Settings.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/Assert.h"

namespace game
{

const vx::core::CSettingsGroup* FindServiceConfig(const char* name)
{
    const vx::core::CSettingsGroup* const config =
        vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(vx::IdString("config"), false);
    const vx::core::CSettingsGroup* const element = config ? config->FindChild(vx::IdString(name), false) : nullptr;
    VX_ASSERT_MSG(element, u"tag");
    return element;
}

int ShopServiceLevel(const char* service)
{
    // A missing profile and a missing shop item both give level 0, for which the depot, for one,
    // offers no upgrade.
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    const CShopItem* const item = profile ? profile->GetShop().GetServiceItem(service) : nullptr;
    return item ? item->m_UpgradeLevel : 0;
}

} // namespace game
