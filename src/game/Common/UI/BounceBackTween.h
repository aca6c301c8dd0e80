#pragma once

#include "Common/UI/BounceTween.h"

namespace game
{

// A released button's scale: the bounce from scale_low to scale_high over the first half of the time,
// then from there back to scale_low along the same curve.
class CBounceBackTween : public CBounceTween
{
public:
    using CBounceTween::CBounceTween;

    void Step(float dt) override;
};

} // namespace game
