#include "Game/service/Well.h"

#include "Game/SceneLookup.h"
#include "Game/states/WellState.h"

#include <algorithm>
#include <cmath>

namespace game
{

CWell::CWell(qe::CScene& scene) : CGameObject(scene)
{
    m_FallingSpeed = 1.3f;
}

CWell* CWell::Find(const qe::CScene& scene)
{
    return FindGroupAs<CWell>(scene, vx::IdString("well"));
}

std::unique_ptr<qe::CSceneObject> CWell::Clone() const
{
    return std::make_unique<CWell>(*this);
}

void CWell::StartFall()
{
    FallIntoPlace();
}

bool CWell::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CWell::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, FirstImage());
}

// Until the upgrade levels are read, there is a single level and nothing to pay.
void CWell::DoUpgrade() {}

int CWell::GetUpgradeCost() const
{
    return 0;
}

void CWell::InitHud() {}

void CWell::GrowInstantGrass() {}

void CWell::SaveState(CWellState& state) const
{
    state.m_WellUpgrade = m_Upgrade;
    state.m_WellVolume = m_Volume;
    state.m_WellAutostate = m_AutoState;
}

void CWell::RestoreState(const CWellState& state)
{
    const float volume = state.m_WellVolume.Get();
    m_Upgrade = std::clamp(state.m_WellUpgrade.Get(), 0, 3);
    m_Volume = std::isfinite(volume) ? volume : 0.0f;
    m_AutoState = state.m_WellAutostate.Get();
}

} // namespace game
