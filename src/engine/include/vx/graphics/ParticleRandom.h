#pragma once

#include <cstdint>

namespace vx::graphics
{

// The generator every particle system draws from, so that runs repeat: state := state * 16807 (mod 2^32),
// each draw ((state >> 16) & 0x7FFF) / 32767, in [0, 1]. Main thread only.
class CParticleRandom
{
public:
    static constexpr uint32_t Seed = 7;

    static CParticleRandom& Instance();

    float Next();
    // Back to the seed, as at start.
    void Reset() { m_State = Seed; }

private:
    uint32_t m_State = Seed;
};

} // namespace vx::graphics
