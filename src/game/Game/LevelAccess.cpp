/*
 * Decides from level definitions and the current profile whether a level may be entered. The two
 * questions are independent: IsLevelOpen looks at the completed predecessor, IsLevelAccessible at
 * shop upgrades, and neither calls the other.
 */
#include "Game/LevelAccess.h"

#include "Game/GameTypes.h"
#include "Game/levels/LevelState.h"

#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"
#include "Shop/ShopItemHouse.h"

#include "vx/misc/Assert.h"

namespace game
{

namespace
{
bool IsLevelNumber(int32_t n)
{
    VX_ASSERT_MSG(n > 0 && n <= LEVELS_COUNT, u"_num > 0 && _num <= LEVELS_COUNT");
    return n > 0 && n <= LEVELS_COUNT;
}
} // namespace

bool IsLevelOpen(const CLevelState& record)
{
    // Level 1 is answered before the table and the profile are consulted, so it is open even
    // without either.
    if (record.m_Number == 1)
        return true;
    if (!IsLevelNumber(record.m_Number))
        return false;
    const CLevelInfo& level = CGameTypes::Instance().GetLevel(record.m_Number);
    // A level the table does not define is closed; only a defined one without a valid predecessor is a fault.
    if (level.GetName() == 0)
        return false;
    const int32_t unlockWith = level.GetUnlockWith();
    if (!IsLevelNumber(unlockWith))
        return false;
    const CProfile* profile = CProfileManager::Instance().GetCurrentProfile();
    // If level 5 names 4 in UnlockWith, it opens once the profile has level 4 complete. Without a
    // profile it stays closed.
    return profile && profile->GetLevelInfo(unlockWith).m_Complete;
}

bool IsLevelAccessible(const CLevelState& record, const HouseItemFinder& findHouseItem)
{
    if (!IsLevelNumber(record.m_Number))
        return false;
    for (const CLevelInfo::SCriterion& criterion :
         CGameTypes::Instance().GetLevel(record.m_Number).GetAccessibility())
    {
        const CShopItemHouse* house_item = findHouseItem(criterion.m_CritId);
        VX_ASSERT_MSG(house_item, u"house_item");
        // The first unmet criterion decides: a required value of 2 fails against upgrade level 1.
        if (!house_item || house_item->m_UpgradeLevel < criterion.m_Value)
            return false;
    }
    return true;
}

bool IsLevelAccessible(const CLevelState& record)
{
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    // Without a profile the finder returns null for each type, so a level with criteria is closed
    // and one without any is still accessible.
    return IsLevelAccessible(record, [profile](int32_t type) -> const CShopItemHouse*
                             { return profile ? profile->GetShop().GetHouseItem(type) : nullptr; });
}

} // namespace game
