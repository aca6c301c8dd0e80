#pragma once

#include <string>

namespace vx::tools::art
{

// "sample_video": 2 s of a little farm film at 25 pictures a second, 64 x 48 pixels, VP8 in WebM: a sky over a
// field, a cloud drifting across and the sun rising.
constexpr int SampleVideoWidth = 64;
constexpr int SampleVideoHeight = 48;
constexpr int SampleVideoFrames = 50;
constexpr int SampleVideoFrameMs = 40;

// Empty on success, otherwise why it failed.
std::string WriteSampleVideo(const std::string& path);

} // namespace vx::tools::art
