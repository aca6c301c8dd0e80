#pragma once

#include "FrameTable.h"

#include <string>
#include <vector>

namespace vx::tools::art
{

// The windmill animation: one 512 x 512 cell per frame, four cells to a row, each showing the tower and
// its sails turned by the frame's angle. Every cell keeps a transparent margin, so filtering never
// samples a neighbour.
constexpr int WindmillFrameSize = 512;
constexpr int WindmillColumns = 4;
constexpr int WindmillMargin = 8;
constexpr size_t WindmillMaxFrames = 64;

// Empty on success, otherwise why it failed.
std::string WriteWindmillStrip(const std::vector<SFrame>& frames, const std::string& pngPath);
// The "AnimationData" of the strip: explicit frame size, one frame per cell, a loop of the delays.
std::string WriteWindmillAnimation(const std::vector<SFrame>& frames, const std::string& xmlPath);

} // namespace vx::tools::art
