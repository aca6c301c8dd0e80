#include "vx/sound/BaseAudioManager.h"

#include "vx/core/TimeSystem.h"
#include "vx/misc/Assert.h"

#include <algorithm>

vx::sound::CBaseAudioManager* g_AudioManager = nullptr;

namespace vx::sound
{
namespace
{

float ClampVolume(float volume)
{
    return std::clamp(volume, 0.0f, 100.0f);
}

} // namespace

CBaseAudioManager::CBaseAudioManager(core::CTimeSystem& timeSystem)
    : m_TimeGroup(timeSystem.CreateGroup("BaseAudioManager"))
{
}

CBaseAudioManager::CBaseAudioManager() : CBaseAudioManager(core::CTimeSystem::Instance()) {}

CBaseAudioManager::~CBaseAudioManager()
{
    StopAll(0.0f);
    StopAndClearAll();
}

void CBaseAudioManager::SetMasterVolume(float volume)
{
    m_MasterVolume = ClampVolume(volume);
}

void CBaseAudioManager::AddSoundGroup(const IdString& group)
{
    m_GroupVolumes.try_emplace(group, 100.0f);
}

void CBaseAudioManager::SetGroupVolume(const IdString& group, float volume)
{
    m_GroupVolumes.insert_or_assign(group, ClampVolume(volume));
}

float CBaseAudioManager::GetGroupVolume(const IdString& group) const
{
    const auto found = m_GroupVolumes.find(group);
    return found == m_GroupVolumes.end() ? 100.0f : found->second;
}

CBaseAudioManager* GetAudioManager()
{
    VX_ASSERT(g_AudioManager != 0);
    return g_AudioManager;
}

} // namespace vx::sound
