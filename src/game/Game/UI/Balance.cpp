#include "Game/UI/Balance.h"

namespace game
{

CBalance::CBalance(qe::CScene& scene) : CGroupObject(scene) {}

std::unique_ptr<qe::CSceneObject> CBalance::Clone() const
{
    return std::make_unique<CBalance>(*this);
}

} // namespace game
