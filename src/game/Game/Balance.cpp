/*
 * Looks up the scene's money panel by its id and returns it through the interface the farm pays
 * with.
 */
#include "Game/Balance.h"

#include "qe/Scene.h"
#include "qe/objects/GroupObject.h"
#include "vx/misc/Assert.h"

namespace game
{

IBalance* IBalance::Find(const qe::CScene& scene)
{
    qe::CGroupObject* const group_object = scene.GetGroupObject(vx::IdString("balance"));
    VX_ASSERT_MSG(group_object, u"group_object");
    auto* const balance = dynamic_cast<IBalance*>(group_object);
    // Fires just for a group of the wrong class; a missing group has already been reported above.
    VX_ASSERT_MSG(balance || !group_object, u"dynamic_cast<CBalance *>(group_object)");
    return balance;
}

} // namespace game
