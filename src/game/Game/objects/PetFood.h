#pragma once

#include "Game/GameObject.h"

#include <array>

namespace game
{

class CAreaProduce;

// A tile of grass on the meadow ("pet_food"), eaten away by the production animals. Its seven pictures,
// from sparse to full, show how much is left.
class CPetFood : public CGameObject
{
public:
    static constexpr std::array<const char*, 7> s_ImageNames = {"grass_1", "grass_2", "grass_3", "grass_4",
                                                                "grass_5", "grass_6", "grass_7"};
    static constexpr float TileZ = 1.0f;

    explicit CPetFood(qe::CScene& scene);

    // A new tile in the scene: a clone of one of the looks "grass1" to "grass3" at random, then Setup. Null,
    // after the scene's assertions, when the look is missing.
    static CPetFood* Create(qe::CScene& scene, CAreaProduce* area, int amount, float x, float y);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    // Shows the tile at the point, flipped at random, at z 1.0, with the amount.
    void Setup(CAreaProduce* area, int amount, float x, float y);
    // Shows the picture of the amount; none left: the area forgets the tile and it leaves the scene.
    void SetAmount(int amount);
    int GetAmount() const { return m_Amount; }
    // The picture shown, 0 to 6.
    int GetImageIndex() const { return m_Index; }

private:
    void ShowImage(bool shown);

    CAreaProduce* m_Area = nullptr;
    int m_Amount = 0;
    int m_Index = 0;
};

} // namespace game
