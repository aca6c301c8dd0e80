#pragma once

#include "Pcm.h"

#include <string>
#include <vector>

namespace vx::tools::sound
{

// The game's own sounds, all at 44,100 Hz: "click" (about 60 ms) and "twinkle" (about 0.5 s) in mono and
// "meadow_theme" (32 s, twelve bars) in stereo, a loop that runs seamlessly into its own start; the farm's
// "house_landing" (0.6 s), "pet_landing" (0.3 s) and "fool_action" (0.4 s) in mono; the level screen's "action_upgrade" (0.5 s) in mono.
std::vector<std::string> SampleSoundNames();
// False for a name that is not one of them.
bool MakeSampleSound(const std::string& name, SPcm& pcm);

} // namespace vx::tools::sound
