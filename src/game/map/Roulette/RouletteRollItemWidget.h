#pragma once

#include "Common/UI/Widget.h"
#include "map/Roulette/RouletteItem.h"

namespace game
{

// One symbol of a reel's strip: the GUI template "roll_item", whose image "amenity_icon" shows the record.
class CRouletteRollItemWidget : public CWidget
{
public:
    static const vx::IdString TemplateId;

    // A symbol from the template showing the record; without the template it has no size (logged).
    static vx::misc::CPtr<CRouletteRollItemWidget> Create(const CRouletteItem& item);

    CWidget* Clone() const override { return new CRouletteRollItemWidget(*this); }

    // Keeps a copy of the record and shows its image in "amenity_icon", enabled and visible.
    void SetItem(const CRouletteItem& item);
    const CRouletteItem& GetItem() const { return m_Item; }

private:
    CRouletteItem m_Item;
};

} // namespace game
