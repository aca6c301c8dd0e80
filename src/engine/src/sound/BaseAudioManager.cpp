#include "vx/sound/BaseAudioManager.h"

#include "vx/core/TimeSystem.h"
#include "vx/misc/Assert.h"

vx::sound::CBaseAudioManager* g_AudioManager = nullptr;

namespace vx::sound
{

CBaseAudioManager::CBaseAudioManager()
{
    core::CTimeSystem::Instance().CreateGroup("BaseAudioManager");
}

CBaseAudioManager::~CBaseAudioManager()
{
    StopAndClearAll();
}

CBaseAudioManager* GetAudioManager()
{
    VX_ASSERT(g_AudioManager != 0);
    return g_AudioManager;
}

} // namespace vx::sound
