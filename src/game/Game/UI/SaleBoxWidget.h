#pragma once

#include "Common/UI/Widget.h"
#include "Game/objects/SaleItem.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game
{

// What a dialog of cargo boxes hears from its boxes.
class CSaleBoxWidgetCallback
{
public:
    virtual ~CSaleBoxWidgetCallback() = default;

    // The player emptied a box: the item with the count it held.
    virtual void OnBoxCancelled(const CSaleItem& item) = 0;
};

// One cargo box of the shipment and airplane order dialogs, from the template "sale_box_widget": units of
// one kind up to that kind's box capacity, its picture in "image" and its fill in "progress". An empty box
// is hidden; a press on a filled one empties it and hands the units back to the callback.
class CSaleBoxWidget : public CWidget
{
public:
    using BoxList = std::vector<vx::misc::CPtr<CSaleBoxWidget>>;
    // Told of each portion of units that went into a box, with the box.
    using PlacedCallback = std::function<void(CSaleBoxWidget& box, int32_t units)>;

    static const vx::IdString TemplateId;
    // A place of the grid that the truck's or the plane's level does not offer yet.
    static const vx::IdString LockedTemplateId;

    // A new hidden box of the template; the callback outlives it.
    static vx::misc::CPtr<CSaleBoxWidget> Create(CSaleBoxWidgetCallback* callback);
    // A plain widget of the locked template.
    static vx::misc::CPtr<vx::gui::CWidget> CreateLocked();

    // Puts up to quantity units of the item into the first boxes that take them, box by box in order, and
    // tells placed of each portion; answers the units no box had room for.
    static int32_t Distribute(const BoxList& boxes, const CSaleItem& item, int32_t quantity,
                              const PlacedCallback& placed);
    // The first box that takes one unit of the item; null when none does.
    static CSaleBoxWidget* FindBoxFor(const BoxList& boxes, const CSaleItem& item);

    explicit CSaleBoxWidget(CSaleBoxWidgetCallback* callback = nullptr);

    CWidget* Clone() const override { return nullptr; }
    // A press on a filled box that no part of it took empties it.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;

    // The item's count fits its box capacity, and the box is empty or holds its type with that much room.
    bool CanAddItem(const CSaleItem& item) const;
    // Units of the item's type that still fit: its box capacity when empty.
    int32_t GetRoomFor(const CSaleItem& item) const;
    // Requires CanAddItem: an empty box takes the item whole, a filled one its count.
    void AddItem(const CSaleItem& item);

    bool IsEmpty() const { return m_Empty; }
    const CSaleItem& GetItem() const { return m_Item; }
    int32_t GetCapacity() const { return m_Capacity; }

private:
    void UpdatePicture();
    void UpdateFill();

    CSaleItem m_Item;
    bool m_Empty = true;
    int32_t m_Capacity = 0;
    CSaleBoxWidgetCallback* m_Callback; // the dialog that holds the box
};

} // namespace game
