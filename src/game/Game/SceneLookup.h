#pragma once

#include "qe/Scene.h"
#include "qe/objects/GroupObject.h"
#include "vx/misc/Assert.h"

#include <memory>

namespace game
{

// A clone of the scene's template of the id as a T, queued for adding to the scene; null (after the
// scene's assertions) when there is no such template or it is another class.
template <typename T> T* AddClone(qe::CScene& scene, const vx::IdString& id)
{
    std::unique_ptr<T> clone = scene.CloneObject<T>(id);
    T* const object = clone.get();
    if (object)
        scene.AddObject(std::move(clone));
    return object;
}

// The scene's live group of the id as a T; null, after the scene's report or the assertion, when there is
// none or it is another class.
template <typename T> T* FindGroupAs(const qe::CScene& scene, const vx::IdString& id)
{
    qe::CGroupObject* const group_object = scene.GetGroupObject(id);
    VX_ASSERT(group_object);
    T* const object = dynamic_cast<T*>(group_object);
    VX_ASSERT_MSG(object || !group_object, u"dynamic_cast<T*>(group_object)");
    return object;
}

} // namespace game
