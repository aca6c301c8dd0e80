#pragma once

#include "Game/GameObject.h"

namespace game
{

// The parachute a product floats down on ("parachute").
class CParachute : public CGameObject
{
public:
    explicit CParachute(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
};

} // namespace game
