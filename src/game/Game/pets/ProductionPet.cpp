#include "Game/pets/ProductionPet.h"

#include "Game/LevelView.h"

namespace game
{

CProductionPet::CProductionPet(qe::CScene& scene) : CPet(scene) {}

std::unique_ptr<qe::CSceneObject> CProductionPet::Clone() const
{
    return std::make_unique<CProductionPet>(*this);
}

void CProductionPet::OnLanded()
{
    CPet::OnLanded();
    if (CLevelView* const view = CLevelView::Instance())
        view->OnProductionPetLanded(this);
}

void CProductionPet::Deactivate()
{
    m_Active = false;
}

bool CProductionPet::CanBeSold() const
{
    return !m_Dying;
}

void CProductionPet::Produce() {}

} // namespace game
