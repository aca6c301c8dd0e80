#pragma once

#include <optional>
#include <string_view>

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{

// The parts of an object path a command names: "[scene/]object" or "[scene/]group.child", where the scene is
// a scene of the level by id, the object a top-level object, and the child a direct child of that group
// (further dots belong to the child's id).
struct SObjectPath
{
    std::optional<std::string_view> scene; // none: the command's own scene
    std::string_view object;               // the object, or the group
    std::optional<std::string_view> child;
};

SObjectPath SplitObjectPath(std::string_view path);

// The object of the path; null for an unknown scene, group or object.
CSceneObject* ResolveObjectPath(CScene& scene, std::string_view path);

} // namespace qe::scripts
