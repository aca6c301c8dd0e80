#pragma once

#include "map/MapObject.h"

namespace game
{

// A cloud drifting over the world map ("map_cloud_class").
class CMapCloudObject : public CMapObject
{
public:
    explicit CMapCloudObject(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
};

} // namespace game
