#pragma once

#include <string>

namespace vx::tools::art
{

// The pictures of the sample level's farmyard ("sample_level"): a barn door of 256 x 384 whose arched top
// and window pane are transparent, a brass knob of 32 x 32, a key of 96 x 48, a mask of 768 x 768 that is
// opaque on a disc around the windmill's place, and a close-up of 512 x 384 of the barn window.
constexpr int DoorWidth = 256;
constexpr int DoorHeight = 384;
constexpr int KnobSize = 32;
constexpr int KeyWidth = 96;
constexpr int KeyHeight = 48;
constexpr int MaskSize = 768;
constexpr double MaskCentre = 420; // the windmill's centre in the scene, which the mask's texels match
constexpr double MaskRadius = 230;
constexpr int CloseupWidth = 512;
constexpr int CloseupHeight = 384;

// Empty on success, otherwise why it failed.
std::string WriteSceneArt(const std::string& doorPath, const std::string& knobPath, const std::string& keyPath,
                          const std::string& maskPath, const std::string& closeupPath);

} // namespace vx::tools::art
