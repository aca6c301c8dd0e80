/*
 * Fills a trade item from its settings element and copies it to and from a saved record. The
 * constructor, LoadState and AddCount write the count through SetCount, which never stores less
 * than 0. Load leaves the count alone, while LoadState replaces it along with the other fields.
 */
#include "Game/objects/SaleItem.h"

#include "Game/states/SaleItemState.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"

namespace game
{

namespace
{
// An id attribute: unchanged when absent.
void ReadId(const vx::core::CSettingsGroup& element, const char* key, vx::IdString& out)
{
    if (const vx::core::SettingsAttribute* attribute = element.FindAttribute(vx::IdString(key)))
        out = vx::IdString(std::string_view(attribute->value.Text()));
}
} // namespace

CSaleItem::CSaleItem(int32_t count)
{
    SetCount(count);
}

void CSaleItem::Load(const vx::core::CSettingsGroup& element)
{
    element.ReadInt(vx::IdString("type"), m_Type);
    ReadId(element, "name", m_Name);
    element.ReadInt(vx::IdString("buy_cost"), m_BuyCost);
    element.ReadInt(vx::IdString("sale_cost"), m_SaleCost);
    element.ReadInt(vx::IdString("box_capacity"), m_BoxCapacity);
    // Unlike the name, these ids are assigned without first asking whether the attribute exists,
    // so a second Load does not keep earlier pictures by itself.
    m_TextureId = element.GetAttributeId(vx::IdString("texture_id"));
    m_SmallTextureId = element.GetAttributeId(vx::IdString("small_texture_id"));
    m_BoxImage = element.GetAttributeId(vx::IdString("box_image"));
    m_ShipmentIcon = element.GetAttributeId(vx::IdString("shipment_icon"));
}

void CSaleItem::SaveState(CSaleItemState& state) const
{
    state.m_SaleItemType = m_Type;
    state.m_SaleItemName = m_Name;
    state.m_SaleItemBuyCost = m_BuyCost;
    state.m_SaleItemCost = m_SaleCost;
    state.m_SaleItemCount = m_Count;
    state.m_SaleItemTexture = m_TextureId;
    state.m_SaleItemSmallTexture = m_SmallTextureId;
    state.m_SaleItemBoxCapacity = m_BoxCapacity;
    state.m_SaleItemBoxTextureId = m_BoxImage;
}

void CSaleItem::LoadState(const CSaleItemState& state)
{
    m_Type = state.m_SaleItemType.Get();
    m_Name = state.m_SaleItemName.Get();
    m_BuyCost = state.m_SaleItemBuyCost.Get();
    m_SaleCost = state.m_SaleItemCost.Get();
    SetCount(state.m_SaleItemCount.Get());
    m_TextureId = state.m_SaleItemTexture.Get();
    m_SmallTextureId = state.m_SaleItemSmallTexture.Get();
    // SaveState writes no shipment icon, so a restored item drops its own and GetShipmentIcon
    // falls back to the small texture.
    m_ShipmentIcon = vx::IdString();
    m_BoxCapacity = state.m_SaleItemBoxCapacity.Get();
    m_BoxImage = state.m_SaleItemBoxTextureId.Get();
}

const vx::IdString& CSaleItem::GetShipmentIcon() const
{
    return m_ShipmentIcon.IsEmpty() ? m_SmallTextureId : m_ShipmentIcon;
}

void CSaleItem::SetCount(int32_t count)
{
    VX_ASSERT_MSG(count >= 0, u"m_Count >= 0");
    m_Count = count < 0 ? 0 : count;
}

void CSaleItem::AddCount(int32_t delta)
{
    // The sum is formed in 64 bits so that it cannot overflow: INT32_MAX plus 1 is capped at
    // INT32_MAX. A count of 5 with a delta of -8 gives -3, passed on as -1, which SetCount reports
    // and stores as 0.
    const int64_t count = int64_t(m_Count) + delta;
    SetCount(count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count < 0 ? -1 : count));
}

} // namespace game
