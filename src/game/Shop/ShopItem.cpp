/*
 * Reads an item's texts and upgrade prices from its catalogue element and carries out the purchase
 * of a level. Upgrade is the fixed sequence of checking, paying, applying and notifying; derived
 * classes change its parts through the virtual methods it calls. The level doubles as the index of
 * the next price.
 */
#include "Shop/ShopItem.h"

#include "Core/GameEvents.h"
#include "Misc/GameIds.h"
#include "Shop/ShopHooks.h"
#include "profiles/states/ShopItemState.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>

namespace game
{
namespace
{

const vx::IdString s_NameKey("name");
const vx::IdString s_ImageKey("image");
const vx::IdString s_DescKey("desc");
const vx::IdString s_StarsKey("stars");
const vx::IdString s_GemsKey("gems");
const vx::IdString s_UpgradeTag("upgrade");

} // namespace

CShopItem::CShopItem(const vx::core::CSettingsGroup& element)
    : m_Name(element.GetString(s_NameKey)), m_Description(element.GetString(s_DescKey)),
      m_ImageBase(element.GetString(s_ImageKey)), m_Id(element.Name().Text())
{
    for (const vx::core::CSettingsGroup::Ptr& upgrade : element.Children())
    {
        VX_ASSERT_MSG(upgrade->Name().Text() == s_UpgradeTag.Text(), u"upgrade->GetId() == \"upgrade\"");
        VX_ASSERT_MSG(m_UpgradeCount < MaxUpgrades, u"i < MAX_UPGRADES");
        // The price array has MaxUpgrades slots, so an eleventh child would be written past its
        // end.
        if (m_UpgradeCount >= MaxUpgrades)
            break;
        // The first child lands at index 0, the price of going from level 0 to level 1.
        m_UpgradeCosts[static_cast<size_t>(m_UpgradeCount++)] =
            CCurrency(upgrade->GetAttributeInt(s_StarsKey), upgrade->GetAttributeInt(s_GemsKey));
    }
}

vx::IdString CShopItem::GetImage() const
{
    const int last = static_cast<int>(UpgradeSuffixCount) - 1;
    return vx::IdString(m_ImageBase).Append(GetUpgradeSuffix(std::clamp(m_UpgradeLevel, 0, last)));
}

CCurrency CShopItem::GetUpgradeCost() const
{
    // With three upgrades, level 2 still reads the third price; level 3 is the top and costs
    // nothing.
    if (m_UpgradeLevel < 0 || m_UpgradeLevel >= m_UpgradeCount)
        return {};
    return m_UpgradeCosts[static_cast<size_t>(m_UpgradeLevel)];
}

bool CShopItem::Upgrade()
{
    if (HasMaxUpgrade())
    {
        VX_ASSERT_MSG(false, u"!HasMaxUpgrade()");
        return false;
    }
    // Taken before ApplyUpgrade, which moves the level on and with it the price.
    const int32_t price = GetUpgradeCost().GetStars();
    // The purse is null until the shop adopts the item.
    const bool affordable = m_Purse && m_Purse->GetStars() >= price;
    VX_ASSERT_MSG(affordable,
                  u"CProfileManager::Instance()->GetCurrentProfile()->GetShop().GetMoney().GetStars() >= "
                  u"GetUpgradeCost().GetStars()");
    if (!affordable || !m_Purse->SpendStars(price))
        return false;
    // Payment and new level are both in place before the hook runs, so what it saves includes
    // them.
    ApplyUpgrade();
    if (ShopHooks().m_UpgradeBought)
        ShopHooks().m_UpgradeBought();
    return true;
}

void CShopItem::ApplyUpgrade()
{
    ++m_UpgradeLevel;
    CGameEvents::Instance().ShopItemUpgraded.Raise(this);
}

void CShopItem::SaveState(CShopItemState& state) const
{
    state.m_Id = vx::IdString(m_Id);
    state.m_Upgrade = m_UpgradeLevel;
}

void CShopItem::LoadState(const CShopItemState& state)
{
    // A saved level 7 for an item that now has 5 upgrades becomes 5, which keeps the level usable
    // as a price index.
    m_UpgradeLevel = ClampSaved("upgrade level", state.m_Upgrade.Get(), 0, m_UpgradeCount);
}

int32_t CShopItem::ClampSaved(const char* what, int32_t value, int32_t low, int32_t high) const
{
    const int32_t held = std::clamp(value, low, high);
    if (held != value)
        VX_LOG("game", vx::misc::LogWarning, "Shop item '%s': saved %s %d read as %d", m_Id.c_str(), what,
               value, held);
    return held;
}

} // namespace game
