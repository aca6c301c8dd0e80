#pragma once

#include "vx/core/Vector2.h"
#include "vx/gui/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game
{

// Lays out item widgets one after another in one or more lines and lets the player drag them when they are
// longer than the list box. A full list passes further items to its "slave" list box; removing an item pulls
// the slave's first item back. Items are children of the list box as well; it moves them, never makes them.
class CListBoxWidget : public vx::gui::CWidget
{
public:
    using ItemPtr = vx::misc::CPtr<vx::gui::CWidget>;

    CListBoxWidget();

    // The engine's attributes, then "horizontal", "max_items", "slave", "crop_content" and "line_count"
    // (below 1 gives 1, logged); a template size makes the list fixed, so it can be dragged.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // Finds the slave among the parent's children; a slave whose chain of slaves leads back here is refused
    // with a log line.
    void SetParent(vx::gui::CBaseWidget* parent) override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // Updates every item once more.
    void OnUpdate() override;

    // At the next grid place, or to the slave when full.
    void AddItem(const ItemPtr& item);
    // Before the first item (after null) or right behind after, moving the later ones along; a full list
    // moves its last item to the front of the slave (without a slave it grows beyond its limit).
    void InsertItem(const ItemPtr& item, const vx::gui::CWidget* after);
    // Detaches the item, here or in the slave; an item removed here is replaced by the slave's first.
    void RemoveItem(const ItemPtr& item);
    // Scrolls the item to the start of the view, as far as the content allows.
    void ScrollToItem(const vx::gui::CWidget* item);
    // Moves every item by -distance across the list's direction.
    void ScrollBy(int distance);
    void UpdateContentSize();
    // Stacks the items from the top of a fixed list.
    void Arrange();

    bool m_Horizontal = false;
    bool m_CropContent = false;
    std::vector<ItemPtr> m_Items;
    int32_t m_MaxItems = -1; // -1: no limit
    bool m_FixedSize = false;
    float m_ViewLength = 0.0f; // along the direction
    bool m_Dragging = false;
    float m_DragRef = 0.0f;
    int32_t m_LineCount = 1;
    vx::core::CVector2 m_ContentSize;
    vx::core::CVector2 m_ScrollPos; // the content's origin, the list's position when not scrolled
    std::string m_SlaveName;
    CListBoxWidget* m_SlaveListBox = nullptr; // not a holder

private:
    // Out of m_Items, the later items moved back; null when it is not listed.
    ItemPtr RemoveFromList(const vx::gui::CWidget* item);
    // The item's index, or the count when it is not listed.
    size_t IndexOf(const vx::gui::CWidget* item) const;
    bool IsFull() const { return m_MaxItems != -1 && m_Items.size() >= static_cast<size_t>(m_MaxItems); }
    // The components of a vector along and across the list's direction.
    float& Along(vx::core::CVector2& v) const { return m_Horizontal ? v.X : v.Y; }
    float Along(const vx::core::CVector2& v) const { return m_Horizontal ? v.X : v.Y; }
    float& Across(vx::core::CVector2& v) const { return m_Horizontal ? v.Y : v.X; }
    // Moves the item along the direction by its own length, forward (1) or back (-1).
    void ShiftByOwnSize(vx::gui::CWidget& item, float sign) const;
    void MoveItems(float along, float across) const;
};

} // namespace game
