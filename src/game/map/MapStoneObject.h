#pragma once

#include "map/MapObject.h"

namespace game
{

// A stone of the world map ("map_stone_class"): it takes every click, shielding what lies under it.
class CMapStoneObject : public CMapObject
{
public:
    explicit CMapStoneObject(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    bool OnClick(const vx::core::CVector2& point) override;
};

} // namespace game
