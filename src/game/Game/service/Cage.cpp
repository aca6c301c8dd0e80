#include "Game/service/Cage.h"

namespace game
{

CCage::CCage(qe::CScene& scene) : CGroupObject(scene) {}

std::unique_ptr<qe::CSceneObject> CCage::Clone() const
{
    return std::make_unique<CCage>(*this);
}

} // namespace game
