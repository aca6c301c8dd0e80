#pragma once

#include "qe/objects/AreaObject.h"
#include "vx/core/Vector2.h"

#include <vector>

namespace game
{

class CAreaProduceState;
class CPetFood;

// The meadow of the farm ("area_produce"): where animals land and walk, where the player plants grass with
// the well's water, and where the hungry animals find their grass tiles. The scene owns the tiles; the
// meadow only lists them.
class CAreaProduce : public qe::CAreaObject
{
public:
    explicit CAreaProduce(qe::CScene& scene);

    // The scene's "area_produce" with its bounding box fixed; null, with a line, when there is none.
    static CAreaProduce* Find(const qe::CScene& scene);

    // A heap copy listing the same tiles.
    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Plants grass at the point when the well gives water; always handled.
    bool OnClick(const vx::core::CVector2& point) override;

    // Draws of x, then y, inside the bounding box until the meadow's hit test takes one. After 1000 tries,
    // or for a meadow without points, its first point (its position) stands in, with a line.
    vx::core::CVector2 GetRandomPoint();
    // A point around which a rectangle of half width a and half height b has a corner on the meadow. After
    // 1000 tries the first candidate stands in, with a line.
    vx::core::CVector2 GetRandomPointWithMargins(float a, float b);

    // A patch of grass: a full tile at the point and up to eight smaller ones around it that lie on the
    // meadow, with the feeding sound, the splash and GrassGrown.
    void GrowGrass(int x, int y);
    // One of the tiles nearest the point, at random among the nearest k = n * 0.45 + 1 of n; null when
    // there is none. The list keeps the order by distance (then creation) afterwards.
    CPetFood* FindFood(const vx::core::CVector2& point);
    // A tile is eaten up: it leaves the list; GrassEnded whenever the list is empty afterwards.
    void RemoveTile(const CPetFood* tile);
    const std::vector<CPetFood*>& GetTiles() const { return m_Tiles; }
    bool HasTile(const CPetFood* tile) const;

    // The record of "level_area_produce": one element per tile, in the list's order.
    void SaveTiles(CAreaProduceState& state) const;
    // Appends the saved tiles; records without food or with a position that is not a number are skipped.
    void RestoreTiles(const CAreaProduceState& state);

private:
    struct SBounds
    {
        float m_Left = 0;
        float m_Top = 0;
        float m_Width = 0;
        float m_Height = 0;
    };

    // The bounding box of the position and the points, computed once.
    const SBounds& GetBounds();
    void AddTile(int amount, float x, float y);
    void ShowSplash(int x, int y);

    bool m_BoundsReady = false;
    std::vector<CPetFood*> m_Tiles;
    SBounds m_Bounds;
};

} // namespace game
