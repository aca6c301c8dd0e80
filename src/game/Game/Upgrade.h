#pragma once

#include "vx/misc/String.h"

namespace game
{

// What a building or service offers its in-scene upgrade button: the price of the next level, the purchase,
// and whether the shop allows a further level. Mixed into the farm objects after their CGameObject part; it
// holds no data.
class CUpgrade
{
public:
    // The level goal that counts the upgrades bought in the level.
    static constexpr int UpgradesGoal = 30;

    virtual ~CUpgrade() = default;

    // With at least the cost in level coins, the coins fly from the balance to the object and are taken,
    // then the object goes up a level; with fewer, nothing happens.
    virtual void TryUpgrade();
    // The next level, paid for.
    virtual void DoUpgrade() = 0;
    // Coins the next level costs.
    virtual int GetUpgradeCost() const = 0;
    // The player's shop item allows a level above the current one.
    virtual bool IsUpgradeUnlocked() const { return true; }
    // The "config" element describing the upgrade button.
    virtual vx::IdString GetUpgradeButtonName() const { return vx::IdString("upgrade_button"); }
};

} // namespace game
