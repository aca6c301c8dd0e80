/*
 * Joins a house's two catalogue elements into one item: the base constructor takes texts and
 * prices from the shop element, and three readers take the rest from the houses element. Picture
 * ids are looked up through the shop hooks once, during construction, and stored. The hooks
 * therefore have to be installed before the catalogue is loaded, or the pictures stay empty until
 * the next load.
 */
#include "Shop/ShopItemHouse.h"

#include "Misc/GameIds.h"
#include "Shop/ShopHooks.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>

namespace game
{

CShopItemHouse::CShopItemHouse(const vx::core::CSettingsGroup& shopElement,
                               const vx::core::CSettingsGroup& houseElement)
    : CShopItem(shopElement), m_Type(houseElement.GetAttributeInt(vx::IdString("type")))
{
    // The readers use GetId and GetUpgradeCount, which the base constructor has set by now.
    ReadRawMaterials(houseElement);
    ReadUpgrades(houseElement);
    ReadProductImage(houseElement);
}

int32_t CShopItemHouse::GetProductionAmount(int upgrade) const
{
    // The range check lets callers ask for a level at or past the top, such as 10, and get 0.
    return upgrade >= 0 && upgrade < MaxUpgrades ? m_ProductionAmounts[static_cast<size_t>(upgrade)] : 0;
}

void CShopItemHouse::ReadRawMaterials(const vx::core::CSettingsGroup& houseElement)
{
    const vx::core::CSettingsGroup* const materials =
        houseElement.FindChild(vx::IdString("raw_materials"), false);
    VX_ASSERT_MSG(materials, u"raw_materials");
    if (!materials)
        return;
    VX_ASSERT_MSG(!materials->Children().empty(), u"raw_material");
    const auto& productImage = ShopHooks().m_ProductImage;
    for (const vx::core::CSettingsGroup::Ptr& material : materials->Children())
    {
        // With seven materials listed, the sixth pass finds five kept, logs 7 and 5, and stops.
        if (m_RawMaterials.size() == MaxRawMaterials)
        {
            VX_LOG("game", vx::misc::LogWarning, "House item '%s': %zu raw materials, the first %zu kept",
                   GetId().c_str(), materials->Children().size(), MaxRawMaterials);
            break;
        }
        const std::string& id = material->GetString(vx::IdString("id"));
        // An empty id is still pushed without the hook, so the list keeps one entry per material.
        m_RawMaterials.push_back(productImage ? productImage(id) : vx::IdString());
    }
}

void CShopItemHouse::ReadUpgrades(const vx::core::CSettingsGroup& houseElement)
{
    const vx::core::CSettingsGroup* const upgrades = houseElement.FindChild(vx::IdString("upgrades"), false);
    VX_ASSERT_MSG(upgrades, u"upgrades");
    if (!upgrades)
        return;
    const auto& children = upgrades->Children();
    VX_ASSERT_MSG(!children.empty(), u"upgrade");
    VX_ASSERT_MSG(children.size() == static_cast<size_t>(GetUpgradeCount()),
                  u"upgrades->EnumChildren() == GetUpgradeCount()");
    // Bounded by both sizes: 12 children fill the 10 slots, while 3 children fill three and leave
    // the others at 0.
    const size_t read = std::min(children.size(), m_ProductionAmounts.size());
    for (size_t i = 0; i < read; ++i)
        m_ProductionAmounts[i] = children[i]->GetAttributeInt(vx::IdString("production_amount"));
}

// "production_type" decides which hook resolves "product_id". A "combine" house uses a fixed
// placeholder and ignores the id; an unknown type leaves the picture empty after the assertion.
void CShopItemHouse::ReadProductImage(const vx::core::CSettingsGroup& houseElement)
{
    const std::string& type = houseElement.GetString(vx::IdString("production_type"));
    const std::string& product = houseElement.GetString(vx::IdString("product_id"));
    const SShopHooks& hooks = ShopHooks();
    if (type == "product")
        m_ProductImage = hooks.m_ProductImage ? hooks.m_ProductImage(product) : vx::IdString();
    else if (type == "production_pet")
        m_ProductImage = hooks.m_SaleImage ? hooks.m_SaleImage(product) : vx::IdString();
    else if (type == "combine")
        m_ProductImage = PlaceholderProductImage;
    else
        VX_ASSERT_MSG(false, u"0 && \"Unknown production type\"");
}

} // namespace game
