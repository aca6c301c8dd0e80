#pragma once

#include "vx/graphics/ParticleEmitterDesc.h"
#include "vx/misc/String.h"

namespace vx::core
{
class CTimer;
}

namespace vx::graphics
{

// A running particle system on its own timer of the time system. This build loads the emitter and
// keeps it; the simulation belongs to the animation subsystem.
class CParticleSystem
{
public:
    // Owns the timer (may be null).
    explicit CParticleSystem(core::CTimer* timer);
    ~CParticleSystem();
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    // Copies the template of the asset from the particles factory; false when there is none.
    bool Load(const IdString& assetId);
    const CParticleEmitterDesc& GetEmitter() const { return m_Emitter; }

private:
    core::CTimer* m_Timer;
    CParticleEmitterDesc m_Emitter;
};

} // namespace vx::graphics
