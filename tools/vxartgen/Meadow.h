#pragma once

#include <cairo.h>

namespace vx::tools::art
{

// The farm background "bg_meadow": sky, sun, clouds, hills, crop rows, fence, barn and trees. Drawn for the
// widest virtual screen; everything that matters lies in the central 2048 columns.
constexpr int MeadowWidth = 2732;
constexpr int MeadowHeight = 1536;

void DrawMeadow(cairo_t* cr);
// A cloud of overlapping puffs on a flat base, lit from above, its base's left end at (x, y); the puffs'
// sizes come from the engine's generator.
void DrawCloud(cairo_t* cr, double x, double y, double scale);

} // namespace vx::tools::art
