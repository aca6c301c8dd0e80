#include "Game/service/Airplane.h"

#include "Game/SceneLookup.h"
#include "Game/states/PlaneState.h"
#include "Misc/GameConstants.h"

#include <algorithm>

namespace game
{

CAirplane::CAirplane(qe::CScene& scene) : CGameObject(scene)
{
    m_LandingSound = CGameConstants::Instance().m_HelicopterFlyInSound;
    m_FallingSpeed = 2.5f;
}

CAirplane::CAirplane(const CAirplane& other)
    : CGameObject(other), m_State(other.m_State), m_Level(other.m_Level), m_Enabled(other.m_Enabled)
{
    m_LandingSound = CGameConstants::Instance().m_HelicopterFlyInSound;
}

CAirplane* CAirplane::Find(const qe::CScene& scene)
{
    return FindGroupAs<CAirplane>(scene, vx::IdString("airplane"));
}

std::unique_ptr<qe::CSceneObject> CAirplane::Clone() const
{
    return std::make_unique<CAirplane>(*this);
}

void CAirplane::StartFall()
{
    m_State = StateFalling;
    FallIntoPlace();
}

void CAirplane::OnLanded()
{
    CGameObject::OnLanded();
    m_State = StateReady;
}

bool CAirplane::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CAirplane::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, FirstImage());
}

// Until the upgrade levels are read, there is a single level and nothing to pay.
void CAirplane::DoUpgrade() {}

int CAirplane::GetUpgradeCost() const
{
    return 0;
}

void CAirplane::LoadConfig() {}

void CAirplane::OnArrived()
{
    m_State = StateReady;
}

void CAirplane::SaveState(CPlaneState& state) const
{
    state.m_PlaneLevel = static_cast<int>(m_Level);
    state.m_PlaneState = m_State;
    state.m_IsPlaneFlying = m_State == StateFlying;
}

void CAirplane::RestoreState(const CPlaneState& state)
{
    m_Level = static_cast<unsigned>(std::max(state.m_PlaneLevel.Get(), 1));
    m_State =
        std::clamp(state.m_PlaneState.Get(), static_cast<int>(StateNone), static_cast<int>(StateFlying));
}

} // namespace game
