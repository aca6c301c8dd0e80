#pragma once

#include "Common/UI/Widget.h"
#include "Game/objects/SaleItem.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <string_view>

namespace game
{

class CListBoxWidget;
class CShipmentDialog;

// One kind of goods or animals of the shipment dialog, from the template "shipment_table_row": the units
// still to load ("product_count"), the sale price ("product_cost"), the icon ("product_icon", with the name
// as a tool tip) and the buttons that load one unit ("button_one") or all of them ("button_all").
class CShipmentTableRow : public CWidget
{
public:
    static const vx::IdString TemplateId;

    // The row of the item in the table for the dialog; both outlive it.
    static vx::misc::CPtr<CShipmentTableRow> Create(CShipmentDialog& dialog, CListBoxWidget& table,
                                                   const CSaleItem& item);

    CShipmentTableRow(CShipmentDialog& dialog, CListBoxWidget& table, const CSaleItem& item);

    CWidget* Clone() const override { return nullptr; }
    // The template's parts and the item shown.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // A press of a button loads its units.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // Moves over the icon are the row's, so that its tool tip stays while the pointer is on it.
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;

    // The units still to load.
    void SetCount(int32_t count);
    const CSaleItem& GetItem() const { return m_Item; }
    CListBoxWidget& GetTable() const { return m_Table; }

private:
    void Refresh();

    CShipmentDialog& m_Dialog;
    CListBoxWidget& m_Table;
    CSaleItem m_Item;
    vx::gui::CWidget* m_Icon = nullptr; // the row's child
};

} // namespace game
