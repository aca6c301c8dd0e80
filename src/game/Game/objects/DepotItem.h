#pragma once

#include "Game/objects/SaleItem.h"

namespace game
{

class CDepotItemState;

// What a product becomes in the depot: its sale item, the room one unit takes and its shelf picture.
class CDepotItem : public CSaleItem
{
public:
    explicit CDepotItem(int32_t count = 0) : CSaleItem(count) {}

    // The sale item's attributes, then "depot_size" and "image_id".
    void Load(const vx::core::CSettingsGroup& element);
    void SaveState(CDepotItemState& state) const;
    void LoadState(const CDepotItemState& state);

    // Depot items are ordered by their type.
    friend bool operator<(const CDepotItem& a, const CDepotItem& b) { return a.m_Type < b.m_Type; }

    float m_Size = 0.0f; // the depot counts it truncated to an integer
    vx::IdString m_ImageId;
};

} // namespace game
