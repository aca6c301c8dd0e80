/*
 * Fills the tooltip in two stages: SetText keeps the item and writes its texts, while ShowAt
 * fetches the image at each showing, so an upgrade bought in between is seen.
 */
#include "Shop/ServiceToolTipWidget.h"

#include "Shop/ShopItem.h"

#include "vx/gui/ImageWidget.h"
#include "vx/misc/TextConversion.h"

namespace game
{

CServiceToolTipWidget& CServiceToolTipWidget::SetText(CShopItem* item)
{
    m_Item = item;
    if (item)
    {
        SetLabelText(vx::IdString("title"), vx::misc::AnsiToWide(item->m_Name));
        SetLabelText(vx::IdString("desc"), vx::misc::AnsiToWide(item->m_Description));
    }
    return *this;
}

void CServiceToolTipWidget::ShowAt(float x, float y)
{
    if (m_Item)
        SetPartImage(vx::IdString("service_image"), m_Item->GetImage());
    CTipWidget::ShowAt(x, y);
}

} // namespace game
