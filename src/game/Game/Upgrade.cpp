#include "Game/Upgrade.h"

#include "Game/LevelView.h"

#include "qe/objects/SceneObject.h"
#include "vx/misc/Assert.h"

namespace game
{

void CUpgrade::TryUpgrade()
{
    CLevelView* const view = CLevelView::Instance();
    if (!view)
        return;
    const int cost = GetUpgradeCost();
    if (view->GetCoinsCount() < cost)
        return;
    // Every upgradable class is a scene object too; the coins fly to where it stands.
    const auto* const object = dynamic_cast<const qe::CSceneObject*>(this);
    VX_ASSERT(object);
    view->FlyCoins(-cost, object ? object->GetPosition() : vx::core::CVector2());
    DoUpgrade();
}

} // namespace game
