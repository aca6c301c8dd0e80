/*
 * Holds what the trade dialogs share: loading the layout, answering the buttons, placing the cargo
 * boxes and keeping load lists ordered by type. A derived dialog calls SetupLayout from its own
 * Setup and adds its boxes with AddBoxPlace. Its load lists go through AddByType and RemoveByType,
 * which keep one entry a type and none without units, so an empty list means an empty load. "ok"
 * is left to the derived OnOk, while "cancel" simply leaves.
 */
#include "Game/UI/TradeDialog.h"

#include "Common/UI/LayoutWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Common/UI/Widget.h"
#include "Misc/GameTexts.h"
#include "Shop/Shop.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>

namespace game
{
namespace
{

const vx::IdString s_BoxesKey("boxes");
const vx::IdString s_IconId("product_icon");
const vx::IdString s_CostId("product_cost");

} // namespace

const vx::IdString CTradeDialog::OkId("ok");
const vx::IdString CTradeDialog::CancelId("cancel");
const vx::IdString CTradeDialog::OverloadId("overload_widget");
const vx::IdString CTradeDialog::CostLabelId("cost_label");

void CTradeDialog::ShowOver(const vx::misc::CPtr<CTradeDialog>& dialog, vx::gui::CWindow& parent)
{
    parent.ShowModal(dialog);
}

void CTradeDialog::Open()
{
    CWindow::Open();
    CenterInParent();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CTradeDialog::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    // The dialog may leave its parent while it answers.
    const vx::misc::CPtr<CTradeDialog> self(this);
    // Other senders fall through without effect. A press on the overload hint itself puts it away
    // until the next overload.
    const vx::core::CSettingsKey id = sender->GetId();
    if (id.Equals(OkId))
        OnOk();
    else if (id.Equals(CancelId))
        Leave();
    else if (id.Equals(OverloadId))
        sender->SetFlags(FlagHidden | FlagDisabled);
}

bool CTradeDialog::IsOkEnabled() const
{
    const vx::misc::CPtr<vx::gui::CWidget> ok = FindChild(OkId, true);
    // A layout without the button counts as disabled. The flag read here is the one SetOkEnabled
    // writes.
    return ok && (ok->m_Flags & FlagDisabled) == 0;
}

bool CTradeDialog::IsOverloadShown() const
{
    const vx::misc::CPtr<vx::gui::CWidget> hint = FindChild(OverloadId, true);
    // Either flag alone is enough to count the hint as not shown.
    return hint && (hint->m_Flags & (FlagHidden | FlagDisabled)) == 0;
}

void CTradeDialog::ShowRowItem(vx::gui::CBaseWidget& row, const CSaleItem& item, int32_t cost)
{
    // Cost and icon are looked up separately, so a template without the icon still shows its price
    // but gets no tool tip.
    if (vx::gui::CLabelWidget* const label = FindDescendantAs<vx::gui::CLabelWidget>(row, s_CostId))
        label->SetText(ToWString(cost));
    vx::gui::CImageWidget* const icon = FindDescendantAs<vx::gui::CImageWidget>(row, s_IconId);
    if (!icon)
        return;
    icon->SetImage(item.GetShipmentIcon());
    const vx::misc::CPtr<CSimpleToolTipWidget> tip = new CSimpleToolTipWidget();
    tip->SetText(vx::misc::Utf8ToWide(item.m_Name.Text()));
    tip->Attach(nullptr, icon, nullptr, this);
}

void CTradeDialog::SetupLayout(const vx::IdString& layoutId)
{
    // A failed load is logged and the rest still runs, which leaves a window without the layout's
    // widgets.
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(layoutId, this))
        VX_LOG("game", vx::misc::LogError, "The dialog's layout '%s' is missing", layoutId.CStr());
    CWindow::Setup();
    // Hidden on every setup, so a reload also puts away a hint that was showing; ShowOverloadHint
    // brings it back.
    if (CLayoutWidget* const hint = GetWidget<CLayoutWidget>(OverloadId))
        hint->SetFlags(FlagHidden | FlagDisabled);
    ArrangeWholeBox(*this);
}

const vx::core::CSettingsGroup* CTradeDialog::FindBoxesElement(const vx::core::CSettingsGroup& layout)
{
    const vx::core::CSettingsGroup* const boxes = layout.FindNamedChild(s_BoxesKey, false);
    VX_ASSERT_MSG(boxes, u"boxes");
    return boxes;
}

void CTradeDialog::AddBoxPlace(bool usable, float x, float y, float size)
{
    vx::misc::CPtr<vx::gui::CWidget> place;
    // Only usable boxes enter m_Boxes. A locked place is a child widget for display and takes no
    // part in the loading, but gets the same size and position handling, so the grid has no gaps.
    if (usable)
    {
        const vx::misc::CPtr<CSaleBoxWidget> box = CSaleBoxWidget::Create(this);
        m_Boxes.push_back(box);
        place = box;
    }
    else
    {
        place = CSaleBoxWidget::CreateLocked();
    }
    place->SetSize(size, size);
    place->SetPosition(x, y);
    AddChild(place);
}

void CTradeDialog::ShowOverloadHint(std::string_view service)
{
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    const CShopItem* const item = profile ? profile->GetShop().GetServiceItem(service) : nullptr;
    // The hint is for a service that can still be upgraded, so it stays hidden at the highest
    // upgrade. A missing profile or an unknown service shows nothing either.
    if (!item || item->HasMaxUpgrade())
        return;
    if (CLayoutWidget* const hint = GetWidget<CLayoutWidget>(OverloadId))
        hint->ClearFlags(FlagHidden | FlagDisabled);
}

void CTradeDialog::SetOkEnabled(bool enabled)
{
    vx::gui::CButtonWidget* const ok = GetWidget<vx::gui::CButtonWidget>(OkId);
    if (!ok)
        return;
    // The button's own state and the widget flag are set together; changing one alone would let
    // IsOkEnabled disagree with the button.
    ok->SetDisabled(!enabled);
    if (enabled)
        ok->ClearFlags(FlagDisabled);
    else
        ok->SetFlags(FlagDisabled);
}

void CTradeDialog::AddByType(std::vector<CSaleItem>& list, const CSaleItem& item, int32_t units)
{
    // The binary search needs the list sorted by type, and inserting at its result keeps it so. In
    // a list of types 2, 5 and 9, type 5 adds to the existing entry and type 7 goes in before 9.
    const auto at = std::lower_bound(list.begin(), list.end(), item.m_Type,
                                     [](const CSaleItem& entry, int32_t type) { return entry.m_Type < type; });
    if (at != list.end() && at->m_Type == item.m_Type)
    {
        at->AddCount(units);
        return;
    }
    // The new entry takes the item's other data, prices included, but counts only the units
    // loaded, not those the item came with.
    CSaleItem entry = item;
    entry.SetCount(units);
    list.insert(at, entry);
}

void CTradeDialog::RemoveByType(std::vector<CSaleItem>& list, const CSaleItem& item)
{
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const CSaleItem& entry) { return entry.m_Type == item.m_Type; });
    VX_ASSERT_MSG(at != list.end(), u"it != m_Order.end() && _item.GetType() == it->GetType()");
    if (at == list.end())
        return;
    // Taking 4 from 10 leaves an entry of 6; taking all 10 erases it, because the dialogs test for
    // an empty list to see whether anything is loaded.
    const int32_t count = at->GetCount() - item.GetCount();
    VX_ASSERT_MSG(count >= 0, u"m_Count >= 0");
    if (count < 1)
        list.erase(at);
    else
        at->SetCount(count);
}

// The price is picked by a member pointer, so one loop serves any price field. 3 units at 20 and 2
// at 50 give 160, multiplied and summed in 64 bits.
int64_t CTradeDialog::SumOf(const std::vector<CSaleItem>& list, int32_t CSaleItem::*price)
{
    int64_t sum = 0;
    for (const CSaleItem& entry : list)
        sum += int64_t(entry.GetCount()) * (entry.*price);
    return sum;
}

void CTradeDialog::Leave()
{
    // An empty callback is passed, so nothing of the dialog's own follows the closing effect.
    CloseWithEffect(FinishedCallback());
}

} // namespace game
