#pragma once

#include <string>

namespace vx::tools::art
{

// The pictures of the sample widgets window.
// "gui_frame": a wooden picture frame drawn in thirds with a transparent middle, so that a framed box shows
// its children through it.
constexpr int GuiFrameSize = 48;
// "gui_animals": five round badges side by side (cow, pig, sheep, hen, duck), one cell each.
constexpr int GuiAnimalSize = 100;
constexpr int GuiAnimalCount = 5;
// "gui_farm_map": the farm from above, fields, paths, a pond, the barn and the house.
constexpr int GuiFarmMapWidth = 2048;
constexpr int GuiFarmMapHeight = 1536;
// "gui_round_mask": an opaque disc on transparency.
constexpr int GuiRoundMaskSize = 256;

std::string WriteGuiFrame(const std::string& pngPath);
std::string WriteGuiAnimals(const std::string& pngPath);
std::string WriteGuiFarmMap(const std::string& pngPath);
std::string WriteGuiRoundMask(const std::string& pngPath);

} // namespace vx::tools::art
