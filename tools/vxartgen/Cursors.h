#pragma once

#include <string>

namespace vx::tools::art
{

// The cursor atlas "gui_cursors": 2 x 2 cells of 96 x 96 holding the pointer, the hand, the text beam and
// the hourglass, in that order, row by row. Cursors are drawn centred on the pointer, so each one's hot
// spot (arrow tip, fingertip, beam centre, hourglass centre) lies at the cell's centre.
constexpr int CursorCell = 96;
constexpr double CursorHotSpot = 48;

// Empty on success, otherwise why it failed.
std::string WriteCursors(const std::string& pngPath);

} // namespace vx::tools::art
