#pragma once

#include "FarmArt.h"

#include <vector>

namespace vx::tools::art
{

// The pictures of the introductory comic ("comics"): the paper page behind it and its three panels, a
// farm's day from dawn over the barn to the hens' first egg and the truck leaving with the goods.
constexpr int ComicsPanelWidth = 620;
constexpr int ComicsPanelHeight = 900;
const std::vector<SFarmPicture>& ComicsPictures();

} // namespace vx::tools::art
