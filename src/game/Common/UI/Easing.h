#pragma once

namespace game
{

// An easing maps the linear fraction t of a tween of d ms to its progress. Each curve ends in the term
// -1/d, so it gives 1 - 1/d at t = 1; a duration of 0 gives 1.
using Easing = float (*)(float t, float duration);

float EaseOutQuad(float t, float duration);
float EaseInQuad(float t, float duration);
float EaseOutQuint(float t, float duration);
float EaseInQuint(float t, float duration);
// 16t^5 below t = 0.5, then 0.5((2t - 2)^5 + 2).
float EaseInOutQuint(float t, float duration);

// The bounce of the button press: four parabolas of 7.5625 ending at 1 at t = 4/11, 8/11, 10/11 and 1.
float EaseBounceOut(float t);

} // namespace game
