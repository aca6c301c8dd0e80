#pragma once

#include <string>

namespace vx::tools::art
{

// "gui_loading_cloud": the loading dialog's white cloud on transparency, its base across the lower third.
constexpr int LoadingCloudWidth = 960;
constexpr int LoadingCloudHeight = 400;
// "gui_logo": the game's badge, shown where no language has a logo of its own: a cream plate in a brown
// frame with a green hill under a sun.
constexpr int LogoWidth = 600;
constexpr int LogoHeight = 200;

std::string WriteLoadingCloud(const std::string& pngPath);
std::string WriteLogo(const std::string& pngPath);

} // namespace vx::tools::art
