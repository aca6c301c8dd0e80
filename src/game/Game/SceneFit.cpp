/*
 * Keeps one maker function for the whole program and hands each scene to it, so Install must run
 * before Create can give a fit.
 */
#include "Game/SceneFit.h"

#include "vx/misc/Log.h"

namespace game
{

namespace
{

ISceneFit::Maker s_Maker = nullptr;

} // namespace

void ISceneFit::Install(Maker maker)
{
    s_Maker = maker;
}

std::unique_ptr<ISceneFit> ISceneFit::Create(qe::CScene& scene)
{
    if (!s_Maker)
    {
        VX_LOG("game", vx::misc::LogError, "No scene fit is installed; the level scene is not drawn");
        return nullptr;
    }
    return s_Maker(scene);
}

} // namespace game
