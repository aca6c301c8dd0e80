#include "Game/objects/PetFood.h"

namespace game
{

CPetFood::CPetFood(qe::CScene& scene) : CGameObject(scene) {}

std::unique_ptr<qe::CSceneObject> CPetFood::Clone() const
{
    return std::make_unique<CPetFood>(*this);
}

} // namespace game
