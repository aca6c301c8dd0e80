#include "map/MapMissionObject.h"

namespace game
{

CMapMissionObject::CMapMissionObject(qe::CScene& scene) : CMapObject(scene) {}

std::unique_ptr<qe::CSceneObject> CMapMissionObject::Clone() const
{
    return std::make_unique<CMapMissionObject>(*this);
}

} // namespace game
