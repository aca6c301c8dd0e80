#pragma once

#include "Shop/ShopItem.h"

#include <cstdint>

namespace game
{

// A bonus the player owns a count of and spends inside a level; won, never bought. Its picture has no
// upgrade suffix and it has no top level.
class CShopBonusItem : public CShopItem
{
public:
    // The item part, then "stars" and "gems" (the price of one purchase), "amount", "duration",
    // "percent" and "bonus_type".
    explicit CShopBonusItem(const vx::core::CSettingsGroup& element);

    vx::IdString GetImage() const override { return vx::IdString(m_ImageBase); }
    CCurrency GetUpgradeCost() const override { return m_Price; }
    bool HasMaxUpgrade() const override { return false; }
    // Buy.
    void ApplyUpgrade() override;
    // "upgrade" carries the owned count.
    void SaveState(CShopItemState& state) const override;
    // A negative saved count reads 0 (a level-2 line).
    void LoadState(const CShopItemState& state) override;
    void Reset() override { m_Count = 0; }

    // n more units (saturating), then BonusAdded with the item.
    void Add(int32_t n);
    // One unit spent, then BonusApplied with the item. Without a unit it is refused after the assertion
    // "m_Count > 0": nothing changes.
    bool Use();
    // "amount" more units, then BonusAdded.
    void Buy() { Add(m_Amount); }

    int32_t m_Count = 0;     // owned units, never negative
    int32_t m_Duration = 0;  // ms the level's timed bonus of the type runs
    int32_t m_BonusType = 0; // 0 .. 5

private:
    CCurrency m_Price;
    int32_t m_Amount = 0;
    int32_t m_Percent = 0; // kept; nothing reads it
};

} // namespace game
