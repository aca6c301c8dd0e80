#pragma once

#include "Shop/ShopItem.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game
{

// A workshop of the shop: its catalogue element, and from the "houses" element of the same name its house
// type, what each upgrade makes, the pictures of its raw materials and of its product.
class CShopItemHouse : public CShopItem
{
public:
    static constexpr size_t MaxRawMaterials = 5;

    // Faults of the houses element are reported and read as far as they go: at most MaxRawMaterials raw
    // materials and MaxUpgrades upgrades.
    CShopItemHouse(const vx::core::CSettingsGroup& shopElement, const vx::core::CSettingsGroup& houseElement);

    // The house type by which the levels name houses.
    int32_t GetType() const { return m_Type; }
    // "production_amount" of the upgrade (0 .. MaxUpgrades - 1); 0 for any other.
    int32_t GetProductionAmount(int upgrade) const;

    std::vector<vx::IdString> m_RawMaterials; // the products' texture ids, in document order
    vx::IdString m_ProductImage;              // what the house makes

private:
    void ReadRawMaterials(const vx::core::CSettingsGroup& houseElement);
    void ReadUpgrades(const vx::core::CSettingsGroup& houseElement);
    void ReadProductImage(const vx::core::CSettingsGroup& houseElement);

    int32_t m_Type = 0;
    std::array<int32_t, MaxUpgrades> m_ProductionAmounts{};
};

} // namespace game
