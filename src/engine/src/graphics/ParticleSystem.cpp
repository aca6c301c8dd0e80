#include "vx/graphics/ParticleSystem.h"

#include "vx/core/TimeSystem.h"
#include "vx/core/Timer.h"
#include "vx/graphics/factories/ParticlesFactory.h"

namespace vx::graphics
{

CParticleSystem::CParticleSystem(core::CTimer* timer) : m_Timer(timer) {}

CParticleSystem::~CParticleSystem()
{
    if (m_Timer)
        m_Timer->GetTimeSystem().DestroyTimer(m_Timer);
}

bool CParticleSystem::Load(const IdString& assetId)
{
    const CParticleEmitterDesc* emitter =
        g_ParticlesFactory ? g_ParticlesFactory->GetParticleSystem(assetId) : nullptr;
    if (!emitter)
        return false;
    m_Emitter = *emitter;
    return true;
}

} // namespace vx::graphics
