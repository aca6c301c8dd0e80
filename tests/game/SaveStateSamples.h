#pragma once

#include "Game/LevelSavableState.h"
#include "profiles/ProfileState.h"

namespace game::test
{

// A level in full swing: every list filled (about 300 values), the truck on its trip and the airplane
// flying in.
void FillLevel(CLevelSavableState& level);
// What a new profile holds after its first save, with catalogues that have no items, awards, steps or
// dialogues: name "Player", uid "k3v9x0qa".
void FillNewProfile(CProfileState& state);
// A profile well into the game: levels won, awards, tutorial steps and dialogues with trigger progress,
// shop items and stickers.
void FillFullProfile(CProfileState& state);

} // namespace game::test
