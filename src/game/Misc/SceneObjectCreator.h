#pragma once

#include "qe/objects/SceneObject.h"

#include <memory>

namespace qe
{
class CScene;
}

namespace game
{

// The scene loader's creator of a class: a new object of it, built with the scene being loaded.
template <typename T> std::unique_ptr<qe::CSceneObject> CreateSceneObject(qe::CScene& scene)
{
    return std::make_unique<T>(scene);
}

} // namespace game
