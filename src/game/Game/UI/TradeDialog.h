#pragma once

#include "Common/UI/Window.h"
#include "Game/UI/SaleBoxWidget.h"

#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// What the airplane order dialog and the shipment dialog share: a layout with a grid of cargo boxes, the
// buttons "ok" and "cancel", and the hint "overload_widget" that a bigger vehicle is for sale once the boxes
// are full. "ok" stays disabled until something is in the boxes; "cancel" and Escape close without effect.
class CTradeDialog : public CWindow, public CSaleBoxWidgetCallback
{
public:
    static const vx::IdString OkId;
    static const vx::IdString CancelId;
    static const vx::IdString OverloadId;
    static const vx::IdString CostLabelId;

    // Opens the dialog as the parent's modal child.
    static void ShowOver(const vx::misc::CPtr<CTradeDialog>& dialog, vx::gui::CWindow& parent);

    // Centred on the parent, with the show effect.
    void Open() override;
    // "pressed" from "ok" (OnOk), "cancel" (the dialog closes) and the hint (it goes again).
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;

    // In the layout's order; the locked places are plain children.
    const CSaleBoxWidget::BoxList& GetBoxes() const { return m_Boxes; }
    bool IsOkEnabled() const;
    bool IsOverloadShown() const;

    // A row's "product_icon" shows the item's shipment icon, with its name as a tool tip over this dialog,
    // and its "product_cost" the cost.
    void ShowRowItem(vx::gui::CBaseWidget& row, const CSaleItem& item, int32_t cost);

protected:
    // The layout of the id, the window's overlays, the hint hidden and disabled, the layout arranged.
    void SetupLayout(const vx::IdString& layoutId);
    // The layout's "boxes" element; null after the assertion "boxes".
    static const vx::core::CSettingsGroup* FindBoxesElement(const vx::core::CSettingsGroup& layout);
    // The boxes of an earlier layout go.
    void ClearBoxes() { m_Boxes.clear(); }
    // A box (hidden until filled) or a locked place, size x size at (x, y).
    void AddBoxPlace(bool usable, float x, float y, float size);
    // The hint unless the shop has the service's last upgrade already.
    void ShowOverloadHint(std::string_view service);
    // The look and the widget flag of "ok".
    void SetOkEnabled(bool enabled);
    // Closes with the hide effect.
    void Leave();

    virtual void OnOk() = 0;

    // The units join the entry of their type, or a new one in type order.
    static void AddByType(std::vector<CSaleItem>& list, const CSaleItem& item, int32_t units);
    // The entry of the item's type loses its count and goes when none is left.
    static void RemoveByType(std::vector<CSaleItem>& list, const CSaleItem& item);
    // Count times price, over the list.
    static int64_t SumOf(const std::vector<CSaleItem>& list, int32_t CSaleItem::*price);

private:
    CSaleBoxWidget::BoxList m_Boxes;
};

} // namespace game
