#pragma once

#include "../FarmHarness.h"

#include "vx/core/Vector2.h"

#include <string>
#include <vector>

namespace game
{
class CDepot;
class CProduct;
} // namespace game

namespace game::test
{

// The farm of tests/fixtures/farm/products: its scene, products and depot configuration, and level 1 with
// goals that are never met (eggs 1, seeds 3, upgrades 30).
SFarmContent ProductsFarm();

// How many of the lines hold the text.
int Count(const std::vector<std::string>& lines, const std::string& text);

// A harness on the products' farm, in level 1 and in play.
class CProductsPlay
{
public:
    explicit CProductsPlay(const SFarmContent& content = ProductsFarm(), uint32_t seed = 7);

    qe::CScene& Scene() const { return *m_View->GetScene(); }
    CDepot& Depot() const;
    // The product, added to the scene at the next frame and, when resting, at rest in the level.
    CProduct& Lay(const char* name, const vx::core::CVector2& at, bool resting = true);
    // Whether the product is still a live object of the scene.
    bool InScene(const qe::CSceneObject* object) const;
    // The transcript's lines since the last call.
    std::vector<std::string> Lines() { return m_Harness.TakeTranscript(); }

    CFarmHarness m_Harness;
    CLevelView* m_View = nullptr;
};

} // namespace game::test
