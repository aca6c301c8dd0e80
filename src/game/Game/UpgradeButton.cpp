/*
 * Keeps the one installed maker function and passes each request for an upgrade button to it, so
 * callers need not know the button's class.
 */
#include "Game/UpgradeButton.h"

#include "vx/misc/Log.h"

namespace game
{
namespace
{

IUpgradeButton::Maker s_Maker = nullptr;

} // namespace

void IUpgradeButton::Install(Maker maker)
{
    s_Maker = maker;
}

IUpgradeButton* IUpgradeButton::Create(qe::CScene& scene, CUpgrade& upgrade)
{
    if (!s_Maker)
    {
        VX_LOG("game", vx::misc::LogError, "No upgrade button is installed; the upgrade has no button");
        return nullptr;
    }
    return s_Maker(scene, upgrade);
}

} // namespace game
