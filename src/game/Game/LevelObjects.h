#pragma once

#include "vx/core/Vector2.h"

namespace game
{

class CLevelSavableState;
class CLevelView;
class CPet;

// The running level's lists of animals, predators, products and food, and what the level does with them:
// buying, shipping, bonuses and the drops of new animals.
class CLevelObjects
{
public:
    explicit CLevelObjects(CLevelView& view);

    // What the level view's step, save and restore ask of the lists.
    // The predators', dogs' and cats' rules of the frame step.
    void Update();
    // The arrived animals: production animals, cats and dogs.
    int GetArrivedCount() const;
    // The move goes to every product on the ground, in the list's order.
    void OnMouseMove(const vx::core::CVector2& point);
    // A new animal of the pet type in the scene; null, after the assertion "pet", when there is none.
    CPet* CreatePet(int type);
    // The timed bonus of the type takes effect again.
    void ApplyBonus(int type);
    // The records of the animals ("level_pets", "level_start_pets", the flying ones), the predators on the
    // ground and falling, and the products on the ground and falling.
    void SaveLists(CLevelSavableState& state) const;
    // The animals (each joins the opening drop), the predators (queued to fall in again) and the falling
    // products of the records back into the level. The products on the ground come back through the view.
    void RestoreLists(const CLevelSavableState& state);

private:
    CLevelView& m_View;
};

} // namespace game
