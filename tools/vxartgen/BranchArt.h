#pragma once

#include <string>

namespace vx::tools::art
{

// The branch logo the game shows before its menu: a round dawn badge with a green hill and the meadowlark
// gliding over it, in the middle of a transparent 16:9 picture that the game draws over black.
constexpr int BranchLogoWidth = 1366;
constexpr int BranchLogoHeight = 768;

std::string WriteBranchLogo(const std::string& pngPath);

} // namespace vx::tools::art
