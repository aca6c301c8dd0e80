#include "Game/pets/Pet.h"

#include "Game/AreaProduce.h"
#include "Game/LevelView.h"
#include "Game/states/PetsLevelState.h"

#include <cmath>

namespace game
{

CPet::CPet(qe::CScene& scene) : CGameObject(scene) {}

std::unique_ptr<qe::CSceneObject> CPet::Clone() const
{
    return std::make_unique<CPet>(*this);
}

void CPet::StartFall()
{
    // The prototype it was cloned from is hidden; the animal is shown and falls onto a point of the meadow.
    if (CAreaProduce* const meadow = CAreaProduce::Find(GetScene()))
    {
        const vx::core::CVector2 point = meadow->GetRandomPoint();
        SetPosition(std::trunc(point.X), std::trunc(point.Y));
    }
    m_Flags &= static_cast<uint16_t>(~FlagHidden);
    FallIntoPlace();
}

void CPet::DropInstantly()
{
    StartFall();
}

void CPet::OnAttacked()
{
    if (CLevelView* const view = CLevelView::Instance())
        view->RemovePet(this);
    RemoveFromScene();
}

bool CPet::CanBeAttacked() const
{
    return IsLanded();
}

void CPet::SaveState(CPetsLevelState& state) const
{
    state.m_PetType = m_PetType;
}

void CPet::RestoreState(const CPetsLevelState& state)
{
    m_PetType = state.m_PetType.Get();
}

} // namespace game
