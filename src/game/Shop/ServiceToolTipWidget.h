#pragma once

#include "Common/UI/ToolTips/TipWidget.h"

namespace game
{

class CShopItem;

// A tooltip of a shop item: its name, its description and the image of its current upgrade.
class CServiceToolTipWidget : public CTipWidget
{
public:
    CServiceToolTipWidget() : CTipWidget(vx::IdString("service_tool_tip")) {}

    CServiceToolTipWidget& SetText(CShopItem* item);
    // The item's image as it is now, then the base.
    void ShowAt(float x, float y) override;

    CShopItem* m_Item = nullptr; // the shop's
};

} // namespace game
