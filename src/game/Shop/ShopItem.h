#pragma once

#include "Shop/Currency.h"

#include "vx/misc/String.h"

#include <array>
#include <cstdint>
#include <string>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CShopItemState;

// One upgradeable item of the shop catalogue (an animal, a service; the base of houses and bonuses): its
// texts, its upgrade level and the star and token price of each upgrade.
class CShopItem
{
public:
    static constexpr int32_t MaxUpgrades = 10;

    // From a catalogue element: the id is its tag name, "name", "image" and "desc" its texts, each child
    // "upgrade" the "stars" and "gems" price of the next level. Children past MaxUpgrades are reported and
    // left out.
    explicit CShopItem(const vx::core::CSettingsGroup& element);
    virtual ~CShopItem() = default;
    CShopItem(const CShopItem&) = delete;
    CShopItem& operator=(const CShopItem&) = delete;

    const std::string& GetId() const { return m_Id; }
    int32_t GetUpgradeCount() const { return m_UpgradeCount; }

    // The image followed by "_01" for level 0 up to "_10" for levels 9 and 10.
    virtual vx::IdString GetImage() const;
    // The price of the next level; {0, 0} at the top.
    virtual CCurrency GetUpgradeCost() const;
    virtual bool HasMaxUpgrade() const { return m_UpgradeLevel >= m_UpgradeCount; }
    // Buys the next level with the stars of the owning shop's purse (the token price is not charged), then
    // saves every profile. Refused, after an assertion, at the top level or when the stars are short.
    bool Upgrade();
    // The next level, then ShopItemUpgraded with the item.
    virtual void ApplyUpgrade();

    // "id" and "upgrade" (the level).
    virtual void SaveState(CShopItemState& state) const;
    // The saved level, held to 0 .. the upgrade count (a level-2 line when it was not).
    virtual void LoadState(const CShopItemState& state);
    virtual void Reset() { m_UpgradeLevel = 0; }
    // A level window opens: nothing to do.
    virtual void PrepareForLevel() {}

    std::string m_Name; // identifier texts, usually string references
    std::string m_Description;
    std::string m_ImageBase;
    int32_t m_UpgradeLevel = 0; // 0 .. the upgrade count

protected:
    // A saved number held to [low, high], with a level-2 line naming the item when it was outside.
    int32_t ClampSaved(const char* what, int32_t value, int32_t low, int32_t high) const;

private:
    friend class CShop;

    std::string m_Id;
    std::array<CCurrency, MaxUpgrades> m_UpgradeCosts{};
    int32_t m_UpgradeCount = 0;
    CCurrency* m_Purse = nullptr; // the owning shop's
};

} // namespace game
