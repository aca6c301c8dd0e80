#include "Game/houses/House.h"

#include "Game/SceneLookup.h"
#include "Game/states/HouseState.h"

#include <algorithm>

namespace game
{

CHouse::CHouse(qe::CScene& scene) : CGameObject(scene) {}

CHouse* CHouse::Create(qe::CScene& scene, const vx::IdString& name, int place, int level)
{
    CHouse* const house = AddClone<CHouse>(scene, name);
    if (!house)
        return nullptr;
    house->m_Place = place;
    house->m_Level = level;
    return house;
}

std::unique_ptr<qe::CSceneObject> CHouse::Clone() const
{
    return std::make_unique<CHouse>(*this);
}

void CHouse::StartFall()
{
    FallIntoPlace();
}

bool CHouse::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CHouse::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, FirstImage());
}

void CHouse::DoUpgrade()
{
    ++m_Level;
}

int CHouse::GetUpgradeCost() const
{
    return 0;
}

void CHouse::MoveToBackstage()
{
    m_Backstage = true;
}

bool CHouse::Downgrade()
{
    if (m_Level == 0)
        return false;
    --m_Level;
    return true;
}

bool CHouse::Destroy()
{
    if (m_Level == 0)
        return false;
    m_Level = 0;
    return true;
}

void CHouse::Release(int amount)
{
    m_LastOrder = std::max(m_LastOrder - amount, 0);
}

vx::core::CVector2 CHouse::GetProgressBarPoint() const
{
    return GetPosition();
}

void CHouse::SaveState(CHouseState& state) const
{
    state.m_HouseId = GetId();
    state.m_HouseLevel = m_Level;
    state.m_HouseState = m_State;
    state.m_HouseBackstage = m_Backstage;
    state.m_HouseLastOrder = m_LastOrder;
}

void CHouse::RestoreState(const CHouseState& state)
{
    m_Level = std::max(state.m_HouseLevel.Get(), 0);
    m_State = state.m_HouseState.Get();
    m_Backstage = state.m_HouseBackstage.Get();
    m_LastOrder = std::max(state.m_HouseLastOrder.Get(), 0);
}

} // namespace game
