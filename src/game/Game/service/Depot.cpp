#include "Game/service/Depot.h"

#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/objects/DepotItem.h"
#include "Game/states/DepotState.h"

#include <algorithm>

namespace game
{

CDepot::CDepot(qe::CScene& scene) : CGameObject(scene) {}

CDepot* CDepot::Find(const qe::CScene& scene)
{
    return FindGroupAs<CDepot>(scene, vx::IdString("depot"));
}

std::unique_ptr<qe::CSceneObject> CDepot::Clone() const
{
    return std::make_unique<CDepot>(*this);
}

void CDepot::StartFall()
{
    FallIntoPlace();
}

void CDepot::OnLanded()
{
    CGameObject::OnLanded();
    // The depot is the last building down: play begins.
    if (CLevelView* view = CLevelView::Instance())
        view->BeginPlay();
}

bool CDepot::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CDepot::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, FirstImage());
}

// Until the upgrade levels are read, there is a single level and nothing to pay.
void CDepot::DoUpgrade() {}

int CDepot::GetUpgradeCost() const
{
    return 0;
}

void CDepot::Prepare()
{
    m_Fullness = 0;
    m_Reserved = 0;
}

bool CDepot::HasRoomFor(int claim) const
{
    return m_Capacity == 0 || m_Capacity - m_Fullness - m_Reserved >= claim;
}

void CDepot::RemoveItem(const CDepotItem& item)
{
    m_Fullness -= std::min(std::max(item.GetCount(), 0), m_Fullness);
}

void CDepot::SaveState(CDepotState& state) const
{
    state.m_DepotUpgrade = m_Upgrade;
}

void CDepot::LoadState(const CDepotState& state)
{
    m_Upgrade = std::clamp(state.m_DepotUpgrade.Get(), 0, 3);
}

} // namespace game
