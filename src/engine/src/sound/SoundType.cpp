/*
 * Gives a sound type its clock and decides whether its limits let another instance play now, from
 * a count and start time that CSoundImpl maintains.
 */
#include "vx/sound/SoundType.h"

#include "vx/core/TimeSystem.h"
#include "vx/sound/BaseAudioManager.h"

namespace vx::sound
{
namespace
{

core::CTimeGroup& AudioTimeGroup()
{
    return g_AudioManager ? g_AudioManager->GetTimeGroup() : core::CTimeSystem::Instance().GetRootGroup();
}

} // namespace

CSoundType::CSoundType() : CSoundType(AudioTimeGroup()) {}

CSoundType::CSoundType(core::CTimeGroup& group)
    : CBaseSound(group), m_Clock(group.GetTimeSystem().CreateTimer(&group))
{
}

float CSoundType::GetAudioClock() const
{
    return static_cast<float>(m_Clock->GetTotal());
}

bool CSoundType::IsAtConcurrencyLimit() const
{
    if (m_PlayingCount >= m_MaxConcurrentPlays)
        return true;
    // A negative delay turns this check off; 0.5 after a start at 10.0 blocks until 10.5.
    return m_ConcurrentPlayDelay >= 0.0f && m_LastStartTime + m_ConcurrentPlayDelay > GetAudioClock();
}

} // namespace vx::sound
