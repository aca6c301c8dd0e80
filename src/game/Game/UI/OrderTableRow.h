#pragma once

#include "Common/UI/Widget.h"
#include "Game/objects/SaleItem.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>

namespace vx::gui
{
class CButtonWidget;
}

namespace game
{

class CPlaneDialog;

// One product of the airplane order dialog, from the template "order_table_row": its icon ("product_icon",
// with the name as a tool tip), its price ("product_cost") and the buttons that order 1, 5 or 10 units, each
// enabled only while the coins left over the running total pay for that many.
class COrderTableRow : public CWidget
{
public:
    static const vx::IdString TemplateId;

    // The row of the item for the dialog, which outlives it.
    static vx::misc::CPtr<COrderTableRow> Create(CPlaneDialog& dialog, const CSaleItem& item);

    COrderTableRow(CPlaneDialog& dialog, const CSaleItem& item);

    CWidget* Clone() const override { return nullptr; }
    // The template's parts, then the buttons for the coins there are.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // The coins left over the dialog's total, compared with the last ones seen.
    void OnUpdate() override;
    // A press of a button orders its units.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;

    // Each button is disabled when the coins left do not pay for its units.
    void UpdateButtons();

    const CSaleItem& GetItem() const { return m_Item; }
    // The coins left last seen; a shortfall counts as none.
    int32_t GetAvailable() const { return m_Available; }

private:
    // The level's coins minus the dialog's total.
    int32_t ComputeAvailable() const;

    CPlaneDialog& m_Dialog;
    CSaleItem m_Item;
    vx::gui::CButtonWidget* m_One = nullptr; // the row's children
    vx::gui::CButtonWidget* m_Five = nullptr;
    vx::gui::CButtonWidget* m_Ten = nullptr; // may be missing
    int32_t m_SeenAvailable = 0;             // as computed, below 0 when short
    int32_t m_Available = 0;
};

} // namespace game
