#pragma once

#include <string_view>

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{

// The object a command names: "[scene/]object" or "[scene/]group.child", where the scene is another scene
// of the level by id, the object a top-level object, and the child a direct child of that group (further
// dots belong to the child's id). Null for an unknown scene, group or object.
CSceneObject* ResolveObjectPath(CScene& scene, std::string_view path);

} // namespace qe::scripts
