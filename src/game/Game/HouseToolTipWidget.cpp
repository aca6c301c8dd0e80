/*
 * Fills a workshop tooltip from a shop item and, inside a level, from the actual house. SetHouse
 * sets the parts that depend on the item, namely title, product and raw materials, and ends in
 * RefreshLevel for those that depend on the level. ShowAt repeats only RefreshLevel, so SetHouse
 * must be called again whenever m_Item changes.
 */
#include "Game/HouseToolTipWidget.h"

#include "Game/houses/House.h"
#include "Misc/GameIds.h"
#include "Shop/ShopItemHouse.h"

#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/FormatWide.h"
#include "vx/misc/TextConversion.h"

#include <array>

namespace game
{
namespace
{

const vx::IdString s_RawProducts[] = {vx::IdString("raw_product_0"), vx::IdString("raw_product_1"),
                                      vx::IdString("raw_product_2")};
const vx::IdString s_RawCounts[] = {vx::IdString("raw_count_0"), vx::IdString("raw_count_1")};
const vx::IdString s_ReleaseCount("release_count");

} // namespace

CHouse* CHouseToolTipWidget::GetHouse() const
{
    VX_ASSERT(m_House);
    return m_House;
}

void CHouseToolTipWidget::SetHouse()
{
    if (!m_Item)
        return;
    SetLabelText(vx::IdString("title"), vx::misc::AnsiToWide(m_Item->m_Name));
    SetPartImage(vx::IdString("release_product"), m_Item->m_ProductImage);

    // All slots and counts are hidden before the needed ones are shown, so a tooltip reused for
    // another item keeps nothing of the last one. With no raw material, or more than two, they all
    // stay hidden.
    for (size_t i = 0; i < std::size(s_RawProducts); ++i)
    {
        if (vx::gui::CWidget* raw = FindPart<vx::gui::CWidget>(s_RawProducts[i]))
        {
            if (i == 0)
                raw->ReplaceFlags(FlagHidden | FlagDisabled);
            else
                raw->SetFlags(FlagHidden | FlagDisabled);
        }
    }
    for (const vx::IdString& count : s_RawCounts)
        SetPartHidden(count, true);

    // One raw material shows in the middle slot, two in the outer pair.
    const std::vector<vx::IdString>& raws = m_Item->m_RawMaterials;
    if (raws.size() == 1)
    {
        ShowRawProduct(s_RawProducts[0], raws[0]);
        SetPartHidden(s_RawCounts[0], false);
    }
    else if (raws.size() == 2)
    {
        // Two materials use slots 1 and 2 and share the single count raw_count_1.
        ShowRawProduct(s_RawProducts[1], raws[0]);
        ShowRawProduct(s_RawProducts[2], raws[1]);
        SetPartHidden(s_RawCounts[1], false);
    }
    RefreshLevel();
}

void CHouseToolTipWidget::ShowRawProduct(const vx::IdString& slot, const vx::IdString& imageId) const
{
    if (vx::gui::CWidget* raw = FindPart<vx::gui::CWidget>(slot))
        raw->ClearFlags(FlagHidden | FlagDisabled);
    SetPartImage(slot, imageId);
}

void CHouseToolTipWidget::ShowAt(float x, float y)
{
    // The house may have changed level since SetHouse ran, so the image and counts are renewed
    // before the tooltip appears.
    RefreshLevel();
    CTipWidget::ShowAt(x, y);
}

void CHouseToolTipWidget::RefreshLevel()
{
    if (!m_Item)
        return;
    const int level = m_House ? m_House->GetTipLevel() : m_Item->m_UpgradeLevel;
    // The suffix is appended to a new IdString, which leaves the item's own base name as it was.
    SetPartImage(vx::IdString("house_image"), m_House ? vx::IdString(m_Item->m_ImageBase).Append(GetUpgradeSuffix(level))
                                                      : m_Item->GetImage());
    char16_t text[16];
    // Levels 0 and 1 both read "1 x", level 2 reads "2 x". The longest int takes 11 characters, so
    // with the suffix and terminator 14 of the 16 are enough.
    vx::misc::FormatWideString(text, std::size(text), u"%d x", level == 0 ? 1 : level);
    for (const vx::IdString& name : {s_ReleaseCount, s_RawCounts[0], s_RawCounts[1]})
        SetLabelText(name, text);
}

} // namespace game
