#pragma once

#include "Common/UI/ToolTips/TipWidget.h"

namespace game
{

class CHouse;
class CShopItemHouse;

// A tooltip of a workshop: what it makes from which raw materials, at the level of the level's house or,
// without one, of the shop's purchased upgrade.
class CHouseToolTipWidget : public CTipWidget
{
public:
    CHouseToolTipWidget() : CTipWidget(vx::IdString("house_tool_tip")) {}

    // Fills the tooltip from m_Item and m_House.
    void SetHouse();
    // The house image and the counts as they are now, then the base.
    void ShowAt(float x, float y) override;
    // Reported when null.
    CHouse* GetHouse() const;

    CShopItemHouse* m_Item = nullptr; // the shop's
    CHouse* m_House = nullptr;        // the level's; null outside a level

private:
    // The house image and the three counts of the level.
    void RefreshLevel();
    // The raw product slot shown and enabled with the image.
    void ShowRawProduct(const vx::IdString& slot, const vx::IdString& imageId) const;
};

} // namespace game
