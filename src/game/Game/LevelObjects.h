#pragma once

namespace game
{

class CLevelView;

// The running level's lists of animals, predators, products and food, and what the level does with them:
// buying, shipping, bonuses and the drops of new animals.
class CLevelObjects
{
public:
    explicit CLevelObjects(CLevelView& view);
};

} // namespace game
