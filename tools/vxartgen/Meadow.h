#pragma once

#include <cairo.h>

namespace vx::tools::art
{

// The farm background "bg_meadow": sky, sun, clouds, hills, crop rows, fence, barn and trees. Drawn for the
// widest virtual screen; everything that matters lies in the central 2048 columns.
constexpr int MeadowWidth = 2732;
constexpr int MeadowHeight = 1536;

void DrawMeadow(cairo_t* cr);

} // namespace vx::tools::art
