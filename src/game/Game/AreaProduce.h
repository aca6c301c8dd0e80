#pragma once

#include "qe/objects/AreaObject.h"

namespace game
{

class CAreaProduceState;

// The meadow of the farm ("area_produce"): where animals land and walk, and grass grows.
class CAreaProduce : public qe::CAreaObject
{
public:
    explicit CAreaProduce(qe::CScene& scene);

    // The scene's "area_produce"; null, with a line, when there is none.
    static CAreaProduce* Find(const qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    // A random point inside the meadow. An area no draw hits within 1000 tries gives its first point, with
    // a line.
    vx::core::CVector2 GetRandomPoint();

    // The record of "level_area_produce".
    void SaveTiles(CAreaProduceState& state) const;
    void RestoreTiles(const CAreaProduceState& state);
};

} // namespace game
