#pragma once

#include "Pcm.h"

#include <string>
#include <vector>

namespace vx::tools::sound
{

// The game's own sounds, all at 44,100 Hz: "click" (about 60 ms) and "twinkle" (about 0.5 s) in mono and
// "meadow_theme" (32 s, twelve bars) in stereo, a loop that runs seamlessly into its own start. The farm's,
// all in mono: "house_landing", "pet_landing", "fool_action"; the level screen's "action_upgrade"; the cages'
// "cage_click", "cage_breaking", "cage_broke_enemy_flee"; "dog_fight", "dog_bay", "bear_scream",
// "ferret_scream"; "car_came", "helicopter_flyin"; "product_take", "product_landing"; "house_click",
// "house_board_landing", "house_downgrade"; the meadow's "action_grass_feeding" and the well's
// "action_well_water", "action_well_auto"; the animals' "chicken_voice", "chicken_hungry", "chicken_die",
// "pet_flyout" and the pig's "pig_voice", "pig_hungry", "pig_die". Their lengths are in the recipes.
std::vector<std::string> SampleSoundNames();
// False for a name that is not one of them.
bool MakeSampleSound(const std::string& name, SPcm& pcm);

} // namespace vx::tools::sound
