#include "Game/pets/Pet.h"

#include "Game/LevelView.h"
#include "Game/states/PetsLevelState.h"

namespace game
{

CPet::CPet(qe::CScene& scene) : CGameObject(scene) {}

std::unique_ptr<qe::CSceneObject> CPet::Clone() const
{
    return std::make_unique<CPet>(*this);
}

void CPet::StartFall()
{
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
