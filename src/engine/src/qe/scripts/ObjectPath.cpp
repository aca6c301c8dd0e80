#include "qe/scripts/ObjectPath.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/objects/GroupObject.h"

namespace qe::scripts
{

CSceneObject* ResolveObjectPath(CScene& scene, std::string_view path)
{
    CScene* target = &scene;
    if (const size_t slash = path.find('/'); slash != std::string_view::npos)
    {
        CLevel* const level = scene.GetLevel();
        target = level ? level->GetScene(vx::IdString(path.substr(0, slash))) : nullptr;
        path.remove_prefix(slash + 1);
    }
    if (!target)
        return nullptr;
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos)
        return target->FindObject(vx::IdString(path));
    auto* const group = dynamic_cast<CGroupObject*>(target->FindObject(vx::IdString(path.substr(0, dot))));
    return group ? group->FindChild(vx::IdString(path.substr(dot + 1))) : nullptr;
}

} // namespace qe::scripts
