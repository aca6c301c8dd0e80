#pragma once

#include "FrameStrip.h"

#include <cairo.h>

namespace vx::tools::art
{

// The meadowlark "bird_flap": a 128 x 128 cell per frame, four to a row, the bird flying to the right
// with its wing turned about the shoulder by the frame's angle.
constexpr int BirdFrameSize = 128;
constexpr size_t BirdMaxFrames = 16;
constexpr SStripLayout BirdStrip{BirdFrameSize, 4};

void DrawBirdFrame(cairo_t* cr, const SFrame& frame);

} // namespace vx::tools::art
