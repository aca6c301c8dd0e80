/*
 * Writes creator functions for the three map classes into the shared registry under their class
 * names, each an instance of one template on the concrete type.
 */
#include "map/MapObjects.h"

#include "Misc/SceneObjectCreator.h"
#include "map/MapCloudObject.h"
#include "map/MapMissionObject.h"
#include "map/MapStoneObject.h"

#include "qe/ObjectRegistry.h"

namespace game
{

void RegisterMapObjects()
{
    qe::CObjectRegistry& registry = qe::CObjectRegistry::Instance();
    registry["map_mission_class"] = &CreateSceneObject<CMapMissionObject>;
    registry["map_stone_class"] = &CreateSceneObject<CMapStoneObject>;
    registry["map_cloud_class"] = &CreateSceneObject<CMapCloudObject>;
}

} // namespace game
