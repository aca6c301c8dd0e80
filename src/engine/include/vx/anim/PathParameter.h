#pragma once

namespace vx::anim
{

// A path parameter brought into 0..1: a magnitude above 1.001 loses its whole part, and a negative
// parameter counts from the end (-0.25 is 0.75).
float WrapPathParameter(float k);

// The parameter a factor f of the way from kp to kq; on a closed path the shorter way round the loop
// (ties go backward), wrapped again.
float InterpolatePathParameter(float kp, float kq, float f, bool closed);

} // namespace vx::anim
