#pragma once

#include "Game/UI/TradeDialog.h"
#include "Game/objects/SaleItem.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <vector>

namespace vx::gui
{
class CLabelWidget;
}

namespace game
{

class CAirplane;
class CListBoxWidget;

// The airplane's order dialog ("plane_dialog"): one row per product the level lets the plane bring, whose
// buttons put units into the plane's cargo boxes (as many as its level has, of seven places), and the total
// price in "cost_label". "ok" pays the total from the level's coins and sends the plane; it is refused while
// the order is empty or the coins do not cover it, which happens when the level runs under the dialog.
class CPlaneDialog final : public CTradeDialog
{
public:
    static const vx::IdString LayoutId;
    // Places of boxes in the dialog's one row.
    static constexpr int PlaceCount = 7;

    // Opens the dialog for the airplane over the level window; the airplane outlives the dialog.
    static vx::misc::CPtr<CPlaneDialog> Show(CAirplane& airplane, vx::gui::CWindow& levelWindow);

    explicit CPlaneDialog(CAirplane& airplane);

    // The layout with its rows and boxes, the overlays, the hint hidden.
    void Setup() override;
    // The window's layout, the list "items" with a row per orderable product, then the boxes.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // "ok" follows the order and the coins.
    void OnUpdate() override;

    // Called by a row's button: as many of the units as there is room for go into the boxes.
    void AddToOrder(const CSaleItem& item, int32_t quantity);
    void OnBoxCancelled(const CSaleItem& item) override;

    const std::vector<CSaleItem>& GetOrder() const { return m_Order; }
    int32_t GetTotalCost() const { return m_TotalCost; }
    CListBoxWidget* GetItemsWidget() const { return m_ItemsWidget; }

private:
    void OnOk() override;
    void UpdateTotalCost();
    // Something is ordered and the level's coins pay for it.
    bool CanPay() const;

    CAirplane& m_Airplane;
    CListBoxWidget* m_ItemsWidget = nullptr;          // the layout's
    vx::gui::CLabelWidget* m_TotalCostLabel = nullptr; // the layout's
    std::vector<CSaleItem> m_Order;                   // by type, one entry a type, each of one unit or more
    int32_t m_TotalCost = 0;
};

} // namespace game
