#pragma once

#include "FrameStrip.h"

#include <cairo.h>

namespace vx::tools::art
{

// The windmill animation: one 512 x 512 cell per frame, four cells to a row, each showing the tower and
// its sails turned by the frame's angle. Every cell keeps a transparent margin, so filtering never
// samples a neighbour.
constexpr int WindmillFrameSize = 512;
constexpr int WindmillColumns = 4;
constexpr int WindmillMargin = 8;
constexpr size_t WindmillMaxFrames = 64;
constexpr SStripLayout WindmillStrip{WindmillFrameSize, WindmillColumns};

// One cell: the tower with its sails turned by the frame's angle.
void DrawWindmillFrame(cairo_t* cr, const SFrame& frame);

} // namespace vx::tools::art
