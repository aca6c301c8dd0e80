/*
 * Adds the unit size and the shelf picture to a sale item, both when read from the settings and
 * when saved or restored, and leaves the remaining values to CSaleItem.
 */
#include "Game/objects/DepotItem.h"

#include "Game/states/DepotItemState.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Log.h"

#include <cmath>

namespace game
{

void CDepotItem::Load(const vx::core::CSettingsGroup& element)
{
    CSaleItem::Load(element);
    element.ReadFloat(vx::IdString("depot_size"), m_Size);
    m_ImageId = element.GetAttributeId(vx::IdString("image_id"));
}

void CDepotItem::SaveState(CDepotItemState& state) const
{
    state.m_DepotItemSize = m_Size;
    state.m_DepotItemImage = m_ImageId;
    CSaleItem::SaveState(state.m_DepotSaleItem);
}

void CDepotItem::LoadState(const CDepotItemState& state)
{
    m_Size = state.m_DepotItemSize.Get();
    // Converting NaN or infinity to an integer is undefined in C++, and the depot truncates this
    // size, so such a value is replaced here.
    if (!std::isfinite(m_Size))
    {
        VX_LOG("game", vx::misc::LogWarning, "A saved depot item of type %d has no finite size: 0 is used",
               state.m_DepotSaleItem.m_SaleItemType.Get());
        m_Size = 0.0f;
    }
    m_ImageId = state.m_DepotItemImage.Get();
    CSaleItem::LoadState(state.m_DepotSaleItem);
}

} // namespace game
