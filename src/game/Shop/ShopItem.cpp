#include "Shop/ShopItem.h"

#include "Misc/GameIds.h"

namespace game
{

vx::IdString CShopItem::GetImage() const
{
    return vx::IdString(m_ImageBase).Append(GetUpgradeSuffix(m_Upgrade));
}

} // namespace game
