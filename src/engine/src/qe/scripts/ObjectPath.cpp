/*
 * Splits script object paths of the form scene/object.child and looks up the object they name. The
 * scene and child parts are optional.
 */
#include "qe/scripts/ObjectPath.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/objects/GroupObject.h"

namespace qe::scripts
{

SObjectPath SplitObjectPath(std::string_view path)
{
    SObjectPath parts;
    // The slash is handled first, so a dot in the scene part is not taken for the child separator.
    // "hall/box.key" gives scene "hall", object "box" and child "key"; "a.b.c" gives object "a"
    // and child "b.c".
    if (const size_t slash = path.find('/'); slash != std::string_view::npos)
    {
        parts.scene = path.substr(0, slash);
        path.remove_prefix(slash + 1);
    }
    parts.object = path;
    if (const size_t dot = path.find('.'); dot != std::string_view::npos)
    {
        parts.object = path.substr(0, dot);
        parts.child = path.substr(dot + 1);
    }
    return parts;
}

CSceneObject* ResolveObjectPath(CScene& scene, std::string_view path)
{
    const SObjectPath parts = SplitObjectPath(path);
    // Without a scene part the search stays in the given scene; with one, that scene is looked up
    // through the level, and the result is null if there is no level.
    CScene* target = &scene;
    if (parts.scene)
    {
        CLevel* const level = scene.GetLevel();
        target = level ? level->GetScene(vx::IdString(*parts.scene)) : nullptr;
    }
    if (!target)
        return nullptr;
    if (!parts.child)
        return target->FindObject(vx::IdString(parts.object));
    // The cast yields null both for an object that was not found and for one that is no group, so
    // one test covers both.
    auto* const group = dynamic_cast<CGroupObject*>(target->FindObject(vx::IdString(parts.object)));
    return group ? group->FindChild(vx::IdString(*parts.child)) : nullptr;
}

} // namespace qe::scripts
