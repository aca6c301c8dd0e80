/*
 * Gives the map's clouds a Clone that copies the cloud's own type.
 */
#include "map/MapCloudObject.h"

namespace game
{

CMapCloudObject::CMapCloudObject(qe::CScene& scene) : CMapObject(scene) {}

std::unique_ptr<qe::CSceneObject> CMapCloudObject::Clone() const
{
    return std::make_unique<CMapCloudObject>(*this);
}

} // namespace game
