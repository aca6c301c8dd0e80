#pragma once

namespace game
{

// What the award triggers read of the predators and the roulette, whose classes live above the awards.
void InstallAwardReaders();
void RemoveAwardReaders();

} // namespace game
