/*
 * Keeps three order buttons in step with the money the player has left. Loading the row shows its
 * product through the dialog, finds the buttons and sets their first state. After that OnUpdate
 * recomputes the level's coins minus the dialog's running total and refreshes the buttons when
 * that number moves. A press goes to the dialog's AddToOrder, which raises the total, and the next
 * update carries the change back to the buttons.
 */
#include "Game/UI/OrderTableRow.h"

#include "Game/LevelView.h"
#include "Game/UI/PlaneDialog.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>

namespace game
{
namespace
{

const vx::IdString s_OneId("button_one");
const vx::IdString s_FiveId("button_five");
const vx::IdString s_TenId("button_ten");

// The units each button orders.
constexpr int32_t s_OneUnits = 1;
constexpr int32_t s_FiveUnits = 5;
constexpr int32_t s_TenUnits = 10;

// Searches the row for the id and gives null when it is missing or is no button. The assertion
// concerns the second case alone: a widget that exists but has the wrong type.
vx::gui::CButtonWidget* FindButton(const vx::gui::CBaseWidget& row, const vx::IdString& id)
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = row.FindChild(id, true);
    auto* const button = dynamic_cast<vx::gui::CButtonWidget*>(widget.Get());
    VX_ASSERT_MSG(!widget || button, u"dynamic_cast<CButtonWidget*>(__widget.get())");
    return button;
}

// Exact money is enough, since the test is strict: 50 coins left still enable a price of 50, and a
// free product stays enabled at 0.
void EnableFor(vx::gui::CButtonWidget* button, int64_t price, int32_t available)
{
    if (button)
        button->SetDisabled(available < price);
}

} // namespace

const vx::IdString COrderTableRow::TemplateId("order_table_row");

vx::misc::CPtr<COrderTableRow> COrderTableRow::Create(CPlaneDialog& dialog, const CSaleItem& item)
{
    const vx::misc::CPtr<COrderTableRow> row(new COrderTableRow(dialog, item));
    if (!row->LoadFromTemplate(TemplateId))
        VX_LOG("game", vx::misc::LogError, "The order row's template '%s' is missing", TemplateId.CStr());
    return row;
}

COrderTableRow::COrderTableRow(CPlaneDialog& dialog, const CSaleItem& item) : m_Dialog(dialog), m_Item(item)
{
}

void COrderTableRow::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    CWidget::LoadFromXml(group, templates);
    // Follows the base call, which loads the template's parts that the item is shown in.
    m_Dialog.ShowRowItem(*this, m_Item, m_Item.m_BuyCost);
    m_One = FindButton(*this, s_OneId);
    m_Five = FindButton(*this, s_FiveId);
    m_Ten = FindButton(*this, s_TenId);
    VX_ASSERT_MSG(m_One, u"m_One");
    VX_ASSERT_MSG(m_Five, u"m_Five");
    VX_ASSERT_MSG(m_Ten, u"m_Ten");
    m_SeenAvailable = ComputeAvailable();
    m_Available = std::max(m_SeenAvailable, 0);
    UpdateButtons();
}

// Without a level the coins count as 0, so the result is the negated total. It may fall below 0
// and is returned unclamped.
int32_t COrderTableRow::ComputeAvailable() const
{
    const CLevelView* const view = CLevelView::Instance();
    return (view ? view->GetCoinsCount() : 0) - m_Dialog.GetTotalCost();
}

void COrderTableRow::OnUpdate()
{
    CWidget::OnUpdate();
    const int32_t available = ComputeAvailable();
    if (available == m_SeenAvailable)
        return;
    // The level may run under the dialog and spend coins meanwhile; a shortfall counts as no coins left.
    VX_ASSERT_MSG(available >= 0, u"(CLevelView::Instance()->GetCoinsCount() - m_TotalCost) >= 0");
    // The raw value is kept beside the clamped one for the comparison above. With 300 coins and a
    // total of 500 it holds -200 while m_Available is 0; comparing against the 0 would report a
    // change on each update for as long as the shortfall lasts.
    m_SeenAvailable = available;
    m_Available = std::max(available, 0);
    UpdateButtons();
}

void COrderTableRow::UpdateButtons()
{
    // Widened to 64 bits so that ten times a large price cannot overflow. At a price of 500 with
    // 2600 coins left, one (500) and five (2500) are enabled and ten (5000) is disabled.
    const int64_t price = m_Item.m_BuyCost;
    EnableFor(m_One, price * s_OneUnits, m_Available);
    EnableFor(m_Five, price * s_FiveUnits, m_Available);
    EnableFor(m_Ten, price * s_TenUnits, m_Available);
}

void COrderTableRow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    const vx::core::CSettingsKey id = sender->GetId();
    if (id.Equals(s_OneId))
        m_Dialog.AddToOrder(m_Item, s_OneUnits);
    else if (id.Equals(s_FiveId))
        m_Dialog.AddToOrder(m_Item, s_FiveUnits);
    else if (id.Equals(s_TenId))
        m_Dialog.AddToOrder(m_Item, s_TenUnits);
}

} // namespace game
