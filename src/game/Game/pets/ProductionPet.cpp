#include "Game/pets/ProductionPet.h"

namespace game
{

CProductionPet::CProductionPet(qe::CScene& scene) : CPet(scene) {}

std::unique_ptr<qe::CSceneObject> CProductionPet::Clone() const
{
    return std::make_unique<CProductionPet>(*this);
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
