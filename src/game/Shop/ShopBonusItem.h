#pragma once

#include "Shop/ShopItem.h"

#include <cstdint>

namespace game
{

// A bonus the player owns a count of and spends inside a level; won, never bought. Its picture has no
// upgrade suffix.
class CShopBonusItem : public CShopItem
{
public:
    explicit CShopBonusItem(int32_t bonusType) : m_BonusType(bonusType) {}

    vx::IdString GetImage() const override { return vx::IdString(m_ImageBase); }
    // One unit spent, then BonusApplied with the item. Without a unit it is refused: nothing changes.
    bool Use();

    int32_t m_Count = 0;    // owned units
    int32_t m_Duration = 0; // ms the level's timed bonus of the type runs
    int32_t m_BonusType;    // 0 .. 5
};

} // namespace game
