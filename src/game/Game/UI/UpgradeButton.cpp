#include "Game/UI/UpgradeButton.h"

namespace game
{

CUpgradeButton::CUpgradeButton(qe::CScene& scene) : CSceneButton(scene) {}

std::unique_ptr<qe::CSceneObject> CUpgradeButton::Clone() const
{
    return std::make_unique<CUpgradeButton>(*this);
}

} // namespace game
