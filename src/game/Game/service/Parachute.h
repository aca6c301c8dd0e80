#pragma once

#include "Game/GameObject.h"

namespace game
{

// The parachute a product floats down on ("parachute"); the product places, moves and removes it.
class CParachute : public CGameObject
{
public:
    explicit CParachute(qe::CScene& scene);

    // A clone of the scene's "parachute", queued for adding to the scene; null, after the scene's report,
    // when the scene has none.
    static CParachute* Create(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
};

} // namespace game
