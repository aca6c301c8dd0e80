#include "map/MapObject.h"

namespace game
{

CMapObject::CMapObject(qe::CScene& scene) : CGroupObject(scene) {}

} // namespace game
