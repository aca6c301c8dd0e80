/*
 * One shared multiplicative generator hands out floats from 0 to 1, both ends included.
 */
#include "vx/graphics/ParticleRandom.h"

namespace vx::graphics
{

CParticleRandom& CParticleRandom::Instance()
{
    static CParticleRandom s_Random;
    return s_Random;
}

float CParticleRandom::Next()
{
    m_State *= 16807u;
    return static_cast<float>((m_State >> 16) & 0x7FFF) / 32767.0f;
}

} // namespace vx::graphics
