/*
 * Builds one reel symbol from the GUI template and ties it to its prize record. Create() loads the
 * template before SetItem(), because SetItem() looks for the icon among the loaded children.
 */
#include "map/Roulette/RouletteRollItemWidget.h"

#include "vx/gui/ImageWidget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

namespace game
{

const vx::IdString CRouletteRollItemWidget::TemplateId("roll_item");

vx::misc::CPtr<CRouletteRollItemWidget> CRouletteRollItemWidget::Create(const CRouletteItem& item)
{
    const vx::misc::CPtr<CRouletteRollItemWidget> symbol = new CRouletteRollItemWidget();
    if (!symbol->LoadFromTemplate(TemplateId))
        VX_LOG("game", vx::misc::LogError, "The roulette symbol's template '%s' is missing", TemplateId.CStr());
    symbol->SetItem(item);
    return symbol;
}

void CRouletteRollItemWidget::SetItem(const CRouletteItem& item)
{
    // The record is stored before the icon is looked up, so GetItem() gives the right prize even
    // when the picture is missing.
    m_Item = item;
    auto* const icon = dynamic_cast<vx::gui::CImageWidget*>(FindChild(vx::IdString("amenity_icon"), true).Get());
    VX_ASSERT_MSG(icon, u"amenity_icon");
    if (!icon)
        return;
    icon->SetImage(item.m_Image);
    icon->ClearFlags(FlagHidden | FlagDisabled);
}

} // namespace game
