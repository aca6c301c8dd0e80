#pragma once

#include "FrameStrip.h"

#include <cairo.h>

namespace vx::tools::art
{

// The butterfly "butterfly_flap", seen from above and flying to the right: a 96 x 96 cell per frame, two
// to a row, its wings folded toward the body by the frame's angle (0 spread flat, 90 edge on).
constexpr int ButterflyFrameSize = 96;
constexpr size_t ButterflyMaxFrames = 8;
constexpr SStripLayout ButterflyStrip{ButterflyFrameSize, 2};

void DrawButterflyFrame(cairo_t* cr, const SFrame& frame);

} // namespace vx::tools::art
