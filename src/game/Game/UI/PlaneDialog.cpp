/*
 * Builds an airplane order from row presses and box cancellations, then charges it to the level.
 * AddToOrder puts units into the cargo boxes and records in m_Order just those that found room;
 * OnBoxCancelled takes a box's units out again. Both then recompute m_TotalCost and the state of
 * "ok". The rows read that total to see what is still affordable, so it has to match m_Order while
 * the player is ordering. OnOk checks the coins once more before it sends the order.
 */
#include "Game/UI/PlaneDialog.h"

#include "Common/UI/ListBoxWidget.h"
#include "Game/LevelView.h"
#include "Game/UI/OrderTableRow.h"
#include "Game/service/Airplane.h"
#include "Misc/GameTexts.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <cstdint>

namespace game
{
namespace
{

const vx::IdString s_ItemsId("items");
const vx::IdString s_XKey("x");
const vx::IdString s_YKey("y");
const vx::IdString s_SpaceKey("space");
const vx::IdString s_SizeKey("size");

} // namespace

const vx::IdString CPlaneDialog::LayoutId("plane_dialog");

vx::misc::CPtr<CPlaneDialog> CPlaneDialog::Show(CAirplane& airplane, vx::gui::CWindow& levelWindow)
{
    const vx::misc::CPtr<CPlaneDialog> dialog(new CPlaneDialog(airplane));
    ShowOver(dialog, levelWindow);
    return dialog;
}

CPlaneDialog::CPlaneDialog(CAirplane& airplane) : m_Airplane(airplane)
{
    Setup();
}

void CPlaneDialog::Setup()
{
    SetupLayout(LayoutId);
}

void CPlaneDialog::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    CTradeDialog::LoadFromXml(group, templates);
    // A reload starts with an empty order. The total has to be 0 before the rows are created
    // below, because each row reads it while loading to set its buttons.
    ClearBoxes();
    m_Order.clear();
    m_TotalCost = 0;
    m_ItemsWidget = GetWidget<CListBoxWidget>(s_ItemsId);
    VX_ASSERT_MSG(m_ItemsWidget, u"m_ItemsWidget");
    m_TotalCostLabel = GetWidget<vx::gui::CLabelWidget>(CostLabelId);
    VX_ASSERT_MSG(m_TotalCostLabel, u"m_TotalCostLabel");

    // The map keeps the products in ascending type order.
    if (const CLevelView* const view = CLevelView::Instance(); view && m_ItemsWidget)
        for (const auto& [type, item] : view->GetPlaneItems())
            m_ItemsWidget->AddItem(COrderTableRow::Create(*this, item));

    const vx::core::CSettingsGroup* const boxes = FindBoxesElement(group);
    if (!boxes)
        return;
    const float x = static_cast<float>(boxes->GetAttributeInt(s_XKey));
    const float y = static_cast<float>(boxes->GetAttributeInt(s_YKey));
    const float space = static_cast<float>(boxes->GetAttributeInt(s_SpaceKey));
    const float size = static_cast<float>(boxes->GetAttributeInt(s_SizeKey));
    const int slots = m_Airplane.GetUpgradeRecord().m_Slots;
    // Places run left to right from x + space, one size apart: with x 10, space 4 and size 50,
    // place 2 sits at 114. The first argument is true for the places below the airplane's slot
    // count, so 3 slots give true for places 0 to 2 and false for 3 to 6.
    for (int place = 0; place < PlaceCount; ++place)
        AddBoxPlace(place < slots, x + space + static_cast<float>(place) * size, y, size);
    UpdateTotalCost();
}

void CPlaneDialog::OnUpdate()
{
    CTradeDialog::OnUpdate();
    // Only the look: a press on a disabled "ok" would still be refused by OnOk.
    if (CanPay() != IsOkEnabled())
        SetOkEnabled(CanPay());
}

// Ten units with two empty boxes of capacity 4 as the only room place 8 and leave 2: the hint
// appears, and 8 units are ordered and charged.
void CPlaneDialog::AddToOrder(const CSaleItem& item, int32_t quantity)
{
    int32_t placed = 0;
    const int32_t left =
        CSaleBoxWidget::Distribute(GetBoxes(), item, quantity, [&](CSaleBoxWidget&, int32_t units) { placed += units; });
    if (left > 0)
        ShowOverloadHint("airplane");
    if (placed > 0)
        AddByType(m_Order, item, placed);
    UpdateTotalCost();
    SetOkEnabled(CanPay());
}

void CPlaneDialog::OnBoxCancelled(const CSaleItem& item)
{
    // The item carries the count its box held, so other boxes of the same type keep their share of
    // the order.
    RemoveByType(m_Order, item);
    UpdateTotalCost();
    SetOkEnabled(CanPay());
}

bool CPlaneDialog::CanPay() const
{
    const CLevelView* const view = CLevelView::Instance();
    // False without a level too. OnOk relies on this when it uses the view after the check without
    // testing it again.
    return !m_Order.empty() && view && m_TotalCost <= view->GetCoinsCount();
}

void CPlaneDialog::OnOk()
{
    CLevelView* const view = CLevelView::Instance();
    if (!CanPay())
    {
        VX_LOG("game", vx::misc::LogWarning, "The airplane's order of %d coins is refused: %s", m_TotalCost,
               m_Order.empty() ? "nothing is ordered" : "the level's coins do not cover it");
        SetOkEnabled(false);
        return;
    }
    m_Airplane.Order(m_Order, 0);
    view->AddCoins(-m_TotalCost);
    // The coins are already paid, so the total must not be subtracted from them again by the rows.
    // With 1000 coins and an order of 300, the level now has 700; a total left at 300 would make
    // the rows count 400.
    m_TotalCost = 0;
    Leave();
}

void CPlaneDialog::UpdateTotalCost()
{
    // Summed in 64 bits and capped before the cast, so a huge order cannot wrap to a small or
    // negative total that CanPay would accept.
    m_TotalCost = static_cast<int32_t>(std::min<int64_t>(SumOf(m_Order, &CSaleItem::m_BuyCost), INT32_MAX));
    if (m_TotalCostLabel)
        m_TotalCostLabel->SetText(ToWString(m_TotalCost));
}

} // namespace game
