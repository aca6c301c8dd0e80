#pragma once

#include "FarmArt.h"

#include <string>
#include <vector>

namespace vx::tools::art
{

// The pictures of the world map ("map"): the map itself, the parts of a level's marker (locked, current,
// newly opened, the three medals), its placeholder, a stone and a cloud.
const std::vector<SFarmPicture>& MapPictures();

} // namespace vx::tools::art
