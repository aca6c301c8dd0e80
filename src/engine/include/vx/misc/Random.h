#pragma once

#include <cstdint>
#include <vector>

namespace vx::misc
{

// The engine's pseudo-random generator, used wherever the game needs "a random number" (never rand()).
// Linear congruential, state := state * 214013 + 2531011, each value (state >> 16) & 0x7FFF, so 0 to
// 32767; every thread starts with seed 1, as if Srand(1) had been called.
void Srand(uint32_t seed);
int Rand();

// Tests of rules that hang on one particular draw: the next Rand() calls of this thread hand out `draws` in
// order (each taken modulo RandMax + 1), then the generator goes on from the state it had; the generator's
// state does not advance while given draws are handed out. A new call, and Srand, drop what is left of the last.
void GiveDraws(std::vector<int> draws);

constexpr int RandMax = 0x7FFF;

} // namespace vx::misc
