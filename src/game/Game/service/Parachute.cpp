/*
 * Create puts a copy of the scene's "parachute" into the scene, and Clone keeps such copies of
 * type CParachute.
 */
#include "Game/service/Parachute.h"

#include "Game/SceneLookup.h"

namespace game
{

CParachute::CParachute(qe::CScene& scene) : CGameObject(scene) {}

CParachute* CParachute::Create(qe::CScene& scene)
{
    return AddClone<CParachute>(scene, vx::IdString("parachute"));
}

std::unique_ptr<qe::CSceneObject> CParachute::Clone() const
{
    return std::make_unique<CParachute>(*this);
}

} // namespace game
