/*
 * Shows one kind of item with the units still to load and turns presses on its two buttons into
 * calls of the dialog's AddToLoad. The dialog answers through SetCount, or removes the row from
 * its table once no units are left. The item is the row's own copy, so counting down here leaves
 * the stock as it is.
 */
#include "Game/UI/ShipmentTableRow.h"

#include "Common/UI/FindDescendantAs.h"
#include "Common/UI/ListBoxWidget.h"
#include "Game/UI/ShipmentDialog.h"
#include "Misc/GameTexts.h"

#include "vx/gui/LabelWidget.h"
#include "vx/gui/PointInsideQuad.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

namespace game
{
namespace
{

const vx::IdString s_CountId("product_count");
const vx::IdString s_IconId("product_icon");
const vx::IdString s_OneId("button_one");
const vx::IdString s_AllId("button_all");

} // namespace

const vx::IdString CShipmentTableRow::TemplateId("shipment_table_row");

vx::misc::CPtr<CShipmentTableRow> CShipmentTableRow::Create(CShipmentDialog& dialog, CListBoxWidget& table,
                                                            const CSaleItem& item)
{
    const vx::misc::CPtr<CShipmentTableRow> row(new CShipmentTableRow(dialog, table, item));
    // A missing template is only logged: the caller still gets a row, one that holds its item but
    // lacks the template's parts.
    if (!row->LoadFromTemplate(TemplateId))
        VX_LOG("game", vx::misc::LogError, "The shipment row's template '%s' is missing", TemplateId.CStr());
    return row;
}

CShipmentTableRow::CShipmentTableRow(CShipmentDialog& dialog, CListBoxWidget& table, const CSaleItem& item)
    : m_Dialog(dialog), m_Table(table), m_Item(item)
{
}

void CShipmentTableRow::LoadFromXml(const vx::core::CSettingsGroup& group,
                                    const vx::core::CSettingsGroup& templates)
{
    CWidget::LoadFromXml(group, templates);
    // May be null; OnMouseMove then leaves the answer to the base class.
    m_Icon = FindChild(s_IconId, true).Get();
    VX_ASSERT_MSG(m_Icon, u"row->m_Icon");
    m_Dialog.ShowRowItem(*this, m_Item, m_Item.m_SaleCost);
    Refresh();
}

void CShipmentTableRow::SetCount(int32_t count)
{
    // Count and label change together, so GetItem agrees with what the player sees.
    m_Item.SetCount(count);
    Refresh();
}

void CShipmentTableRow::Refresh()
{
    if (vx::gui::CLabelWidget* const label = FindDescendantAs<vx::gui::CLabelWidget>(*this, s_CountId))
        label->SetText(ToWString(m_Item.GetCount()));
}

void CShipmentTableRow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    // The row may leave its table while it loads.
    const vx::misc::CPtr<CShipmentTableRow> self(this);
    const vx::core::CSettingsKey id = sender->GetId();
    // "All" passes the count at the moment of the press: a row of 10 with 6 already loaded asks
    // for 4.
    if (id.Equals(s_OneId))
        m_Dialog.AddToLoad(*this, 1);
    else if (id.Equals(s_AllId))
        m_Dialog.AddToLoad(*this, m_Item.GetCount());
}

bool CShipmentTableRow::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    // The base class, and with it the buttons, gets the move first; the icon's area is tested only
    // if nothing took it.
    const bool taken = CWidget::OnMouseMove(point, modifiers, listener);
    if (taken || !m_Icon)
        return taken;
    // The icon is one of the row's own children, so its corners are in the row's coordinates.
    return vx::gui::IsPointInsideQuad(point, m_Icon->GetCorners());
}

} // namespace game
