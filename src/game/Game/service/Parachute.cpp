#include "Game/service/Parachute.h"

namespace game
{

CParachute::CParachute(qe::CScene& scene) : CGameObject(scene) {}

std::unique_ptr<qe::CSceneObject> CParachute::Clone() const
{
    return std::make_unique<CParachute>(*this);
}

} // namespace game
