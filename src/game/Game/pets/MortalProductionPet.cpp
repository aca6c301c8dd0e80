#include "Game/pets/MortalProductionPet.h"

#include "Game/SceneLookup.h"

namespace game
{

CMortalProductionPet::CMortalProductionPet(qe::CScene& scene) : CProductionPet(scene) {}

CMortalProductionPet* CMortalProductionPet::Create(qe::CScene& scene, const vx::IdString& kind)
{
    return AddClone<CMortalProductionPet>(scene, kind);
}

std::unique_ptr<qe::CSceneObject> CMortalProductionPet::Clone() const
{
    return std::make_unique<CMortalProductionPet>(*this);
}

} // namespace game
