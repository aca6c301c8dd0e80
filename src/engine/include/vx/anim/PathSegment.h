#pragma once

#include "vx/anim/PathPoint.h"

#include <array>

namespace vx::anim
{

// The cubic Bezier from one path point to the next (start.anchor, start.p1, end.p2, end.anchor), sampled
// at t = i / 16. The polyline is in the (u, v) of the path's quad; its lengths are world units measured
// when the segment was last sampled.
struct CPathSegment
{
    static constexpr int Chords = 16;

    CPathPoint* start = nullptr;
    CPathPoint* end = nullptr;
    // [0] the start anchor, [i] the curve at t = i / 16, [16] the end anchor.
    std::array<core::CVector2, Chords + 1> polyline{};
    // lengths[i]: the polyline's length from the start anchor to polyline[i]; lengths[16] is the segment's.
    std::array<float, Chords + 1> lengths{};

    float Length() const { return lengths[Chords]; }
};

} // namespace vx::anim
