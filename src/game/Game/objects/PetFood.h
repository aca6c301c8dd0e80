#pragma once

#include "Game/GameObject.h"

namespace game
{

// A tile of grass on the meadow ("pet_food"), eaten by the production animals.
class CPetFood : public CGameObject
{
public:
    explicit CPetFood(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
};

} // namespace game
