#pragma once

#include <string>

namespace vx::tools::art
{

// "anim_star" of the sample clips: a golden five-pointed star of 128 x 128 on transparency, its points
// reaching 60 px from the centre.
constexpr int StarSize = 128;

// Empty on success, otherwise why it failed.
std::string WriteStar(const std::string& pngPath);

} // namespace vx::tools::art
