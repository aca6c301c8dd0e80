#pragma once

#include <string>

namespace vx::tools::art
{

// The awards' pictures: fifteen medals on their ribbons, "award_01".."award_15", each in its own colour
// with a star of its own number of points; and the award item's progress plates, "award_progress_back"
// (an empty wooden groove) and "award_progress_full" (the groove filled with gold).
constexpr int AwardCount = 15;
constexpr int AwardPictureSize = 160;
constexpr int AwardProgressWidth = 320;
constexpr int AwardProgressHeight = 48;

// Award 1 to 15.
std::string WriteAwardMedal(int number, const std::string& pngPath);
std::string WriteAwardProgressBack(const std::string& pngPath);
std::string WriteAwardProgressFull(const std::string& pngPath);

} // namespace vx::tools::art
