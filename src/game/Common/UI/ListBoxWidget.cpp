/*
 * Keeps items in rows or columns by setting their positions; scrolling moves the items, not the
 * container. m_Items holds the order, and the public calls that change it also update the children
 * and the content size, which limits the drag of a fixed list or becomes the size of a free one.
 * Along and Across pick the axis, so scrolling is written once for both directions. A slave list
 * takes the overflow and gives items back on removal. A drag runs from OnMouseDown through
 * OnMouseMove until the release or until an end of the content is reached.
 */
#include "Common/UI/ListBoxWidget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/PtrSnapshot.h"

#include <algorithm>
#include <string_view>

namespace game
{
namespace
{

const vx::IdString s_HorizontalKey("horizontal");
const vx::IdString s_MaxItemsKey("max_items");
const vx::IdString s_SlaveKey("slave");
const vx::IdString s_CropContentKey("crop_content");
const vx::IdString s_LineCountKey("line_count");

} // namespace

CListBoxWidget::CListBoxWidget() : vx::gui::CWidget(vx::IdString(), 0, EventMouseUp, AnchorLeft | AnchorTop) {}

void CListBoxWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CWidget::LoadFromXml(group, templates);
    group.ReadBool(s_HorizontalKey, m_Horizontal);
    group.ReadInt(s_MaxItemsKey, m_MaxItems);
    const vx::core::CVector2& size = GetSize();
    // Decided once, at loading: the sizes that UpdateContentSize sets later do not turn a free
    // list into a fixed one.
    m_FixedSize = size.X != 0.0f || size.Y != 0.0f;
    m_ScrollPos = m_Position;
    m_ViewLength = Along(size);
    group.ReadString(s_SlaveKey, m_SlaveName);
    group.ReadBool(s_CropContentKey, m_CropContent);
    // AddItem divides by m_LineCount, so it must be at least 1.
    if (group.ReadInt(s_LineCountKey, m_LineCount) && m_LineCount < 1)
    {
        const std::string_view id = GetId().Text();
        VX_LOG("gui", vx::misc::LogWarning, "List box '%.*s' has line_count %d; it gets 1 line",
               static_cast<int>(id.size()), id.data(), m_LineCount);
        m_LineCount = 1;
    }
    if (m_CropContent)
        SetFlags(FlagClip);
}

void CListBoxWidget::SetParent(vx::gui::CBaseWidget* parent)
{
    vx::gui::CWidget::SetParent(parent);
    // The slave is looked up through the parent, so it must already be there when this list is
    // attached.
    if (m_SlaveName.empty() || !parent)
        return;
    const vx::misc::CPtr<vx::gui::CWidget> widget = parent->FindChild(vx::IdString(m_SlaveName), false);
    if (!widget)
        return;
    // A list without a limit is never full and would never pass an item on, so a slave calls for a
    // limit.
    VX_ASSERT(m_MaxItems > 0);
    auto* slave = dynamic_cast<CListBoxWidget*>(widget.Get());
    VX_ASSERT_MSG(slave, u"dynamic_cast<CListBoxWidget *>(widget.get())");
    // Every link is checked as it is made, so the chain below the slave ends.
    for (const CListBoxWidget* link = slave; link; link = link->m_SlaveListBox)
    {
        // If A has the slave B and B now names A, the walk goes from A to B, meets this list and
        // refuses the link. With such a ring, full lists would hand an item round without end.
        if (link != this)
            continue;
        const std::string_view id = GetId().Text();
        VX_LOG("gui", vx::misc::LogWarning, "List box '%.*s' has the slave '%s', whose slaves lead back to it; it gets no slave",
               static_cast<int>(id.size()), id.data(), m_SlaveName.c_str());
        slave = nullptr;
        break;
    }
    m_SlaveListBox = slave;
}

void CListBoxWidget::AddItem(const ItemPtr& item)
{
    if (IsFull() && m_SlaveListBox)
    {
        m_SlaveListBox->AddItem(item);
        return;
    }
    // Counts the full lines before the new item (c) and its place within its own (r). With 3 lines
    // and 7 items, c = 2 and r = 1: in a vertical list the item goes one width right and two
    // heights down. The grid is measured with the new item's own size, so it expects items of
    // equal size.
    const auto n = static_cast<int32_t>(m_Items.size());
    const int32_t c = n / m_LineCount;
    const int32_t r = n - c * m_LineCount;
    const vx::core::CVector2& size = item->GetSize();
    if (m_Horizontal)
        item->SetPosition(static_cast<float>(c) * size.X, static_cast<float>(r) * size.Y);
    else
        item->SetPosition(static_cast<float>(r) * size.X, static_cast<float>(c) * size.Y);
    m_Items.push_back(item);
    AddChild(item);
    UpdateContentSize();
}

void CListBoxWidget::InsertItem(const ItemPtr& item, const vx::gui::CWidget* after)
{
    if (m_Items.empty())
    {
        AddItem(item);
        return;
    }
    // Chosen before the insertion, because afterwards the last item may be the new one. The
    // pointer also keeps it alive on its way to the slave.
    ItemPtr overflow;
    if (IsFull())
    {
        // Without a slave the list grows beyond its limit, as AddItem does.
        VX_ASSERT(m_SlaveListBox);
        if (m_SlaveListBox)
            overflow = m_Items.back();
    }

    size_t at = 0;
    // Starts from the first item's current position, not from 0, so a scrolled list stays
    // scrolled.
    vx::core::CVector2 position = m_Items.front()->GetPosition();
    if (after)
    {
        at = IndexOf(after);
        // An item that is not listed gives no place to insert at, so after the assertion the new
        // one is appended.
        if (at == m_Items.size())
        {
            VX_ASSERT_MSG(false, u"after");
            AddItem(item);
            return;
        }
        position = after->GetPosition();
        Along(position) += Along(after->GetSize());
        ++at;
    }
    // Each later item moves by its own length, which fits the gap when lengths are equal: with
    // items of length 20 at 0, 20 and 40, inserting after the first gives 0, 40 and 60, and the
    // new one takes 20.
    for (size_t i = at; i < m_Items.size(); ++i)
        ShiftByOwnSize(*m_Items[i], 1.0f);
    item->SetPosition(position);
    m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(at), item);
    AddChild(item);

    if (overflow)
    {
        // The item leaves this list and its children before the slave takes it, so it is not a
        // child of both. If the new item went in behind it, RemoveFromList also draws that one
        // back into the freed place. A full slave passes its own last item on in the same way.
        RemoveFromList(overflow.Get());
        TakeChild(overflow);
        m_SlaveListBox->InsertItem(overflow, nullptr);
    }
    UpdateContentSize();
}

void CListBoxWidget::RemoveItem(const ItemPtr& item)
{
    if (RemoveFromList(item.Get()))
    {
        RemoveChild(item);
        // The slave's first item fills the gap at the end, which keeps the order across both
        // lists: with 1 2 3 here and 4 5 in the slave, removing 2 leaves 1 3 4 and 5.
        if (m_SlaveListBox && !m_SlaveListBox->m_Items.empty())
        {
            const ItemPtr first = m_SlaveListBox->RemoveFromList(m_SlaveListBox->m_Items.front().Get());
            m_SlaveListBox->TakeChild(first);
            AddItem(first);
            m_SlaveListBox->UpdateContentSize();
        }
    }
    else if (m_SlaveListBox)
    {
        // This list has lost nothing, so no item is pulled up from the slave.
        const ItemPtr removed = m_SlaveListBox->RemoveFromList(item.Get());
        VX_ASSERT_MSG(removed, u"widget");
        if (removed)
        {
            m_SlaveListBox->RemoveChild(removed);
            m_SlaveListBox->UpdateContentSize();
        }
    }
    UpdateContentSize();
}

// Touches only m_Items and the positions; the callers still have to detach the child and update
// the content size.
CListBoxWidget::ItemPtr CListBoxWidget::RemoveFromList(const vx::gui::CWidget* item)
{
    const size_t at = IndexOf(item);
    if (at == m_Items.size())
        return nullptr;
    const ItemPtr removed = m_Items[at];
    m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < m_Items.size(); ++i)
        ShiftByOwnSize(*m_Items[i], -1.0f);
    return removed;
}

size_t CListBoxWidget::IndexOf(const vx::gui::CWidget* item) const
{
    const auto found = std::find_if(m_Items.begin(), m_Items.end(),
                                    [item](const ItemPtr& listed) { return listed.Get() == item; });
    return static_cast<size_t>(found - m_Items.begin());
}

void CListBoxWidget::ShiftByOwnSize(vx::gui::CWidget& item, float sign) const
{
    vx::core::CVector2 position = item.GetPosition();
    Along(position) += sign * Along(item.GetSize());
    item.SetPosition(position);
}

void CListBoxWidget::MoveItems(float along, float across) const
{
    for (const ItemPtr& item : m_Items)
    {
        vx::core::CVector2 position = item->GetPosition();
        Along(position) += along;
        Across(position) += across;
        item->SetPosition(position);
    }
}

// Measures only the last item: its far edge gives the length, and its size across, times the line
// count in a fixed list, gives the width. Five items of length 20 in one line from 0 give 80 + 20
// = 100.
void CListBoxWidget::UpdateContentSize()
{
    vx::core::CVector2 content;
    if (!m_Items.empty())
    {
        const vx::core::CVector2& p = m_Items.back()->GetPosition();
        const vx::core::CVector2& s = m_Items.back()->GetSize();
        const float lines = m_FixedSize ? static_cast<float>(m_LineCount) : 1.0f;
        content = m_Horizontal ? vx::core::CVector2{p.X + s.X, lines * s.Y}
                               : vx::core::CVector2{lines * s.X, p.Y + s.Y};
    }
    if (m_FixedSize)
        m_ContentSize = content;
    else
        SetSize(content.X, content.Y);
}

void CListBoxWidget::ScrollToItem(const vx::gui::CWidget* item)
{
    float a = 0.0f;
    // An unlisted item, or content that fits the view, leaves the shift at 0 and nothing moves.
    if (IndexOf(item) != m_Items.size() && Along(m_ContentSize) > Along(GetSize()))
    {
        a = -Along(item->GetPosition());
        // Stops where the content's end meets the view's end: in an unscrolled list with a view of
        // 100 and content of 250, an item at 200 asks for -200 but gets 100 - 250 = -150.
        if (a != 0.0f)
            a = std::max(a, m_ViewLength - Along(m_ContentSize));
    }
    MoveItems(a, 0.0f);
    Along(m_ScrollPos) += a;
}

// The move is across the list, so the scroll along it, which the drag limits use, stays as it was.
void CListBoxWidget::ScrollBy(int distance)
{
    MoveItems(0.0f, -static_cast<float>(distance));
}

void CListBoxWidget::Arrange()
{
    if (!m_FixedSize)
        return;
    float y = 0.0f;
    for (const ItemPtr& item : m_Items)
    {
        // Each item starts where the one before it ends, so heights may differ: 20, 30 and 10 give
        // y = 0, 20 and 50.
        item->SetPosition(item->GetPosition().X, y);
        y += item->GetSize().Y;
    }
    UpdateContentSize();
    // The items start at 0 again, so the recorded scroll returns to its unscrolled value.
    m_ScrollPos.Y = m_Position.Y;
}

bool CListBoxWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    const bool taken = vx::gui::CWidget::OnMouseDown(point, button, modifiers, listener);
    if (listener || taken)
        return taken;
    // Only a fixed list with content longer than its view has anything to drag. The press is still
    // reported as not taken.
    if (m_FixedSize && m_ViewLength < Along(m_ContentSize))
    {
        m_Dragging = true;
        m_DragRef = static_cast<float>(m_Horizontal ? point.m_X : point.m_Y);
    }
    return false;
}

bool CListBoxWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    const bool taken = vx::gui::CWidget::OnMouseMove(point, modifiers, listener);
    if (listener || taken)
        return taken;
    if (!m_Dragging)
        return false;
    // The test for an empty list also guards the calls of front and back below.
    if (m_Items.empty() || m_ViewLength >= Along(m_ContentSize))
    {
        // The content shrank to fit the view while the drag went on.
        m_Dragging = false;
        return false;
    }
    const float pointer = static_cast<float>(m_Horizontal ? point.m_X : point.m_Y);
    const float c = (pointer - m_DragRef) * 0.5f;
    const float position = Along(m_Position);
    const float content = Along(m_ContentSize);
    float& scroll = Along(m_ScrollPos);
    // Asks whether scroll + c would reach the list's position: at position 0 with scroll -8, a
    // step of 10 would overshoot, so the first item is set exactly to 0 and the drag ends.
    if (c > 0.0f && scroll >= position - c)
    {
        // The content's start would leave the view's start.
        m_Dragging = false;
        scroll = position;
        MoveItems(-Along(m_Items.front()->GetPosition()), 0.0f);
    }
    else if (c < 0.0f && m_ViewLength + position - c >= content + scroll)
    {
        // The content's end would enter the view.
        m_Dragging = false;
        // The furthest scroll: with position 0, a view of 100 and content of 250 it is -150. The
        // items are moved by the last one's distance from the view's end, so they land exactly
        // there.
        scroll = position - (content - m_ViewLength);
        const ItemPtr& last = m_Items.back();
        MoveItems(-(Along(last->GetPosition()) + Along(last->GetSize()) - m_ViewLength), 0.0f);
    }
    else
    {
        MoveItems(c, 0.0f);
        scroll += c;
        // Only half the pointer's distance is used up. From a reference of 100 to a pointer at 120
        // the items move by 10 and the reference becomes 110; another event at 120 moves them 5
        // more.
        m_DragRef = pointer - c;
    }
    return false;
}

bool CListBoxWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // Cleared before the base class is asked, so the release ends the drag whoever takes it.
    m_Dragging = false;
    return vx::gui::CWidget::OnMouseUp(point, button, modifiers, listener);
}

void CListBoxWidget::OnUpdate()
{
    // An item's update may remove items; the snapshot keeps each alive through its own.
    const vx::misc::CPtrSnapshot<vx::gui::CWidget> items(m_Items);
    for (size_t i = 0; i < items.Size(); ++i)
        items[i]->Update();
}

} // namespace game
