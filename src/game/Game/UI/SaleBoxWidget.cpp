/*
 * Holds the units of one cargo box and shares larger quantities out over a list of boxes.
 * Distribute repeatedly asks FindBoxFor for a box, limits the portion by GetRoomFor and hands it
 * to AddItem, which updates the picture and the fill. m_Empty decides whether m_Item counts: the
 * first item put into an empty box fixes its type and capacity, and a press on the box sets the
 * flag again and reports the units to the callback. The stale m_Item stays behind until the next
 * fill.
 */
#include "Game/UI/SaleBoxWidget.h"

#include "Common/UI/FindDescendantAs.h"

#include "vx/gui/ImageWidget.h"
#include "vx/gui/ProgressBarWidget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>

namespace game
{
namespace
{

const vx::IdString s_ImageId("image");
const vx::IdString s_ProgressId("progress");
const vx::IdString s_CancelSound("item_cancel");

// Takes over the new widget and returns it even when the template is missing, so callers get a
// bare widget and not null.
vx::misc::CPtr<vx::gui::CWidget> FromTemplate(vx::gui::CWidget* widget, const vx::IdString& templateId)
{
    const vx::misc::CPtr<vx::gui::CWidget> made(widget);
    if (!made->LoadFromTemplate(templateId))
        VX_LOG("game", vx::misc::LogError, "The cargo box's template '%s' is missing", templateId.CStr());
    return made;
}

} // namespace

const vx::IdString CSaleBoxWidget::TemplateId("sale_box_widget");
const vx::IdString CSaleBoxWidget::LockedTemplateId("sale_box_widget_locked");

vx::misc::CPtr<CSaleBoxWidget> CSaleBoxWidget::Create(CSaleBoxWidgetCallback* callback)
{
    const vx::misc::CPtr<CSaleBoxWidget> box(new CSaleBoxWidget(callback));
    FromTemplate(box.Get(), TemplateId);
    // A new box is empty, so this hides it until the first AddItem.
    box->UpdatePicture();
    return box;
}

vx::misc::CPtr<vx::gui::CWidget> CSaleBoxWidget::CreateLocked()
{
    return FromTemplate(new CWidget(), LockedTemplateId);
}

CSaleBoxWidget::CSaleBoxWidget(CSaleBoxWidgetCallback* callback) : m_Callback(callback)
{
}

int32_t CSaleBoxWidget::Distribute(const BoxList& boxes, const CSaleItem& item, int32_t quantity,
                                   const PlacedCallback& placed)
{
    // With capacity 4, a first box holding 3 of the type and two empty ones after it, 10 units go
    // in as 1, 4 and 4, and 1 is returned. The loop ends because a box found by FindBoxFor has
    // room for at least one unit, so quantity shrinks on each pass.
    while (quantity > 0)
    {
        CSaleBoxWidget* const box = FindBoxFor(boxes, item);
        if (!box)
            break;
        const int32_t units = std::min(quantity, box->GetRoomFor(item));
        quantity -= units;
        CSaleItem portion = item;
        portion.SetCount(units);
        box->AddItem(portion);
        if (placed)
            placed(*box, units);
    }
    return quantity;
}

CSaleBoxWidget* CSaleBoxWidget::FindBoxFor(const BoxList& boxes, const CSaleItem& item)
{
    // Probes with a single unit, so a box with any room qualifies whatever the item's own count.
    // List order alone decides: an empty box ahead of a partly filled one of the same type is used
    // first.
    CSaleItem probe = item;
    probe.SetCount(1);
    const auto found = std::find_if(boxes.begin(), boxes.end(),
                                    [&](const vx::misc::CPtr<CSaleBoxWidget>& box) { return box->CanAddItem(probe); });
    return found != boxes.end() ? found->Get() : nullptr;
}

bool CSaleBoxWidget::CanAddItem(const CSaleItem& item) const
{
    // Also keeps out a product whose box capacity is 0, since even one unit exceeds it.
    if (item.GetCount() > item.m_BoxCapacity)
        return false;
    return m_Empty || (item.m_Type == m_Item.m_Type && m_Capacity >= m_Item.GetCount() + item.GetCount());
}

int32_t CSaleBoxWidget::GetRoomFor(const CSaleItem& item) const
{
    if (m_Empty)
        return item.m_BoxCapacity;
    // For a filled box the answer means something for its own type alone, so the caller checks
    // with CanAddItem or FindBoxFor first.
    VX_ASSERT_MSG(item.m_Type == m_Item.m_Type, u"_item.GetType() == m_Item.GetType()");
    return m_Capacity - m_Item.GetCount();
}

void CSaleBoxWidget::AddItem(const CSaleItem& item)
{
    VX_ASSERT_MSG(CanAddItem(item), u"CanAddItem(_item)");
    if (m_Empty)
    {
        // The whole item is copied, picture and price included; later portions of the type add
        // just their count.
        m_Item = item;
        m_Empty = false;
        m_Capacity = item.m_BoxCapacity;
        UpdatePicture();
    }
    else
    {
        m_Item.AddCount(item.GetCount());
    }
    UpdateFill();
}

bool CSaleBoxWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // The base goes first, so a part of the box that takes the press keeps it from being emptied.
    if (CWidget::OnMouseDown(point, button, modifiers, listener))
        return true;
    if (listener || m_Empty)
        return false;
    // Set before the callback, which therefore finds the box empty already. m_Item is left intact
    // because the callback receives it with its type and count.
    m_Empty = true;
    if (g_AudioManager)
        g_AudioManager->PlaySound(s_CancelSound, -2.0f, -2.0f, -2, -2, -2.0f);
    UpdatePicture();
    UpdateFill();
    // The dialog may change its boxes while it hears of this one: the box stays alive meanwhile.
    const vx::misc::CPtr<CSaleBoxWidget> self(this);
    if (m_Callback)
        m_Callback->OnBoxCancelled(m_Item);
    return true;
}

// Shows or hides the box by m_Empty. An empty box keeps its old image, which the next first item
// replaces.
void CSaleBoxWidget::UpdatePicture()
{
    SetHidden(*this, m_Empty);
    vx::gui::CImageWidget* const image = FindDescendantAs<vx::gui::CImageWidget>(*this, s_ImageId);
    if (image && !m_Empty)
        image->SetImage(m_Item.m_TextureId);
}

void CSaleBoxWidget::UpdateFill()
{
    vx::gui::CProgressBarWidget* const progress = FindDescendantAs<vx::gui::CProgressBarWidget>(*this, s_ProgressId);
    if (!progress || m_Empty)
        return;
    // 3 units of 4 show 0.75. A capacity of 0 counts as full, which avoids a division by zero.
    const float fill = m_Capacity > 0 ? static_cast<float>(m_Item.GetCount()) / static_cast<float>(m_Capacity) : 1.0f;
    progress->SetValue(std::clamp(fill, 0.0f, 1.0f));
}

} // namespace game
