/*
 * Reuses the shop item machinery for things that are counted instead of levelled. The inherited
 * Upgrade charges the fixed price and then calls ApplyUpgrade, which here adds a batch of units,
 * and the saved "upgrade" number holds the count.
 */
#include "Shop/ShopBonusItem.h"

#include "Core/GameEvents.h"
#include "profiles/states/ShopItemState.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/FloatToInt.h"

#include <algorithm>
#include <limits>

namespace game
{

CShopBonusItem::CShopBonusItem(const vx::core::CSettingsGroup& element)
    : CShopItem(element), m_Duration(element.GetAttributeInt(vx::IdString("duration"))),
      m_BonusType(element.GetAttributeInt(vx::IdString("bonus_type"))),
      m_Price(element.GetAttributeInt(vx::IdString("stars")), element.GetAttributeInt(vx::IdString("gems"))),
      m_Amount(element.GetAttributeInt(vx::IdString("amount"))),
      m_Percent(element.GetAttributeInt(vx::IdString("percent")))
{
}

void CShopBonusItem::ApplyUpgrade()
{
    Buy();
}

void CShopBonusItem::SaveState(CShopItemState& state) const
{
    CShopItem::SaveState(state);
    // Must follow the base call, which writes the unused level into the same field.
    state.m_Upgrade = m_Count;
}

void CShopBonusItem::LoadState(const CShopItemState& state)
{
    m_Count = ClampSaved("count", state.m_Upgrade.Get(), 0, std::numeric_limits<int32_t>::max());
}

void CShopBonusItem::Add(int32_t n)
{
    // The sum is widened, saturated and then floored: 2 units with n = -5 give -3, stored as 0.
    m_Count = std::max(0, vx::misc::SaturateToInt32(int64_t{m_Count} + n));
    CGameEvents::Instance().BonusAdded.Raise(this);
}

bool CShopBonusItem::Use()
{
    VX_ASSERT_MSG(m_Count > 0, u"m_Count > 0");
    if (m_Count <= 0)
        return false;
    --m_Count;
    // Raised after the decrement, so listeners read the remaining count.
    CGameEvents::Instance().BonusApplied.Raise(this);
    return true;
}

} // namespace game
