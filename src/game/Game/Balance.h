#pragma once

#include "vx/core/Vector2.h"

namespace qe
{
class CScene;
}

namespace game
{

class IArrowPointer;

// The level scene's money panel ("balance"): the farm pays through it, and its arrow points at the money
// when a payment is refused.
class IBalance
{
public:
    virtual ~IBalance() = default;

    // The scene's group "balance"; null, after the scene's report or the assertions, when it is missing or
    // of another class.
    static IBalance* Find(const qe::CScene& scene);

    // With at least the price in level coins, the coins fly from the money panel to the scene point and are
    // taken; with fewer, the arrow shows, the careless click counts and nothing is taken.
    virtual bool Pay(int price, const vx::core::CVector2& point) = 0;
    // The panel's arrow "balance_arrow"; null, after the assertion, when it is not an arrow pointer.
    virtual IArrowPointer* GetArrow() = 0;
};

} // namespace game
