#pragma once

#include "Game/pets/ProductionPet.h"

namespace game
{

// The production animals of the farm ("production_pet"): chickens, pigs and the others, each kind a scene
// prototype named after it.
class CMortalProductionPet : public CProductionPet
{
public:
    explicit CMortalProductionPet(qe::CScene& scene);

    // A clone of the prototype of the kind, queued for adding to the scene; null when there is none.
    static CMortalProductionPet* Create(qe::CScene& scene, const vx::IdString& kind);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
};

} // namespace game
