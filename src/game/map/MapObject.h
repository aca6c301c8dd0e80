#pragma once

#include "Game/GameObject.h"

#include "qe/objects/GroupObject.h"

namespace game
{

// An object of the world map's scene that follows the mouse.
class CMapObject : public qe::CGroupObject, public CMouseTracker
{
public:
    explicit CMapObject(qe::CScene& scene);
};

} // namespace game
