#include "Shop/ShopBonusItem.h"

#include "Core/GameEvents.h"

#include "vx/misc/Assert.h"

namespace game
{

bool CShopBonusItem::Use()
{
    VX_ASSERT_MSG(m_Count > 0, u"m_Count > 0");
    if (m_Count <= 0)
        return false;
    --m_Count;
    CGameEvents::Instance().BonusApplied.Raise(this);
    return true;
}

} // namespace game
