#pragma once

#include "vx/misc/String.h"

#include <cstdint>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CSaleItemState;

// One tradeable kind of goods or animals: its prices, pictures, boxes and a count of units.
class CSaleItem
{
public:
    // An empty item holding count units (products use 1, the type tables 0).
    explicit CSaleItem(int32_t count = 0);

    // The attributes of the element that describes the kind; the count is never read from settings.
    void Load(const vx::core::CSettingsGroup& element);
    void SaveState(CSaleItemState& state) const;
    // A negative saved count is reported and read as 0.
    void LoadState(const CSaleItemState& state);

    // The shipment icon, or the small texture when the item has none.
    const vx::IdString& GetShipmentIcon() const;

    int32_t GetCount() const { return m_Count; }
    // A count below 0 is reported and becomes 0.
    void SetCount(int32_t count);
    void AddCount(int32_t delta);

    int32_t m_Type = 0; // product id, or 1000 + pet type id
    vx::IdString m_Name;
    int32_t m_BuyCost = 0;
    int32_t m_SaleCost = 0;
    vx::IdString m_TextureId;
    vx::IdString m_SmallTextureId;
    vx::IdString m_ShipmentIcon;
    int32_t m_BoxCapacity = 0;
    vx::IdString m_BoxImage;

private:
    int32_t m_Count = 0;
};

} // namespace game
