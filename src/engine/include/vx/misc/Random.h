#pragma once

#include <cstdint>

namespace vx::misc
{

// The engine's pseudo-random generator, used wherever the game needs "a random number" (never rand()).
// Linear congruential, state := state * 214013 + 2531011, each value (state >> 16) & 0x7FFF, so 0 to
// 32767; every thread starts with seed 1, as if Srand(1) had been called.
void Srand(uint32_t seed);
int Rand();

constexpr int RandMax = 0x7FFF;

} // namespace vx::misc
