#pragma once

#include "map/MapObject.h"

namespace game
{

// The marker of a level on the world map ("map_mission_class").
class CMapMissionObject : public CMapObject
{
public:
    explicit CMapMissionObject(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
};

} // namespace game
