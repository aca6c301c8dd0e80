#include "Game/service/Car.h"

#include "Game/SceneLookup.h"
#include "Game/states/CarState.h"

#include <algorithm>

namespace game
{

CCar::CCar(qe::CScene& scene) : CGameObject(scene) {}

CCar* CCar::Find(const qe::CScene& scene)
{
    return FindGroupAs<CCar>(scene, vx::IdString("car"));
}

std::unique_ptr<qe::CSceneObject> CCar::Clone() const
{
    return std::make_unique<CCar>(*this);
}

void CCar::StartFall()
{
    FallIntoPlace();
}

bool CCar::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CCar::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, FirstImage());
}

// Until the upgrade levels are read, there is a single level and nothing to pay.
void CCar::DoUpgrade() {}

int CCar::GetUpgradeCost() const
{
    return 0;
}

void CCar::OnArrived()
{
    m_State = StateHome;
    m_Cost = 0;
    m_ProgressMax = 0;
    m_ProgressValue = 0;
}

void CCar::SaveState(CCarState& state) const
{
    const bool racing = m_State == StateRacing;
    state.m_CarUpgrade = m_Upgrade;
    state.m_CarState = m_State;
    state.m_CarRacing = racing;
    state.m_CarCost = racing ? m_Cost : 0;
    state.m_CarProgressMax = racing ? m_ProgressMax : 0;
    state.m_CarProgressValue = racing ? m_ProgressValue : 0;
}

void CCar::RestoreState(const CCarState& state)
{
    m_Upgrade = std::clamp(state.m_CarUpgrade.Get(), 0, 3);
    m_State =
        std::clamp(state.m_CarState.Get(), static_cast<int>(StateWaiting), static_cast<int>(StateRacing));
    if (m_State != StateRacing)
        return;
    m_Cost = std::max(state.m_CarCost.Get(), 0);
    m_ProgressMax = std::max(state.m_CarProgressMax.Get(), 0);
    m_ProgressValue = std::clamp(state.m_CarProgressValue.Get(), 0, m_ProgressMax);
}

} // namespace game
