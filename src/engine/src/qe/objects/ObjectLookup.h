#pragma once

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/objects/SceneObject.h"
#include "vx/misc/Log.h"

namespace qe
{

// The answer of a typed lookup: the object found when it is of the kind, else the lookup is reported (logged,
// no message box) and the level's placeholder of the kind answers.
template <typename T>
T* TypedOrPlaceholder(CSceneObject* found, ObjectType type, const char* typeName, const vx::IdString& id,
                      const CScene& scene, T* (CLevel::*placeholder)() const)
{
    if (found && found->GetType() == type)
        if (T* const typed = dynamic_cast<T*>(found))
            return typed;
    vx::misc::ReportMessage(vx::misc::LogInfo, "Error",
                            "Can't find object or object has different type.\nId: '%s'  Type: '%s'  Scene: '%s'.",
                            id.CStr(), typeName, scene.GetId().CStr());
    return scene.GetLevel() ? (scene.GetLevel()->*placeholder)() : nullptr;
}

} // namespace qe
