/*
 * Holds the volume, pan, priority and repeat settings of a sound. A volume or pan change with
 * neither duration nor delay takes effect at once, and any other becomes a ramp. Ramps run on
 * m_RampGroup, which must be set before a timed change.
 */
#include "vx/sound/BaseSound.h"

#include <algorithm>
#include <cmath>

namespace vx::sound
{

float CBaseSound::ClampVolume(float volume)
{
    // std::clamp would hand NaN straight back, so it is turned into 0 first.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 100.0f);
}

void CBaseSound::ChangeVolume(float delta, float duration, float delay)
{
    if (duration == 0.0f && delay == 0.0f)
        m_Volume = ClampVolume(m_Volume + delta);
    else
        m_VolumeRamps.emplace_back(*m_RampGroup, delta, duration, delay);
}

void CBaseSound::SetVolume(float volume, float duration, float delay)
{
    // Pending ramps are dropped because the new delta is measured from the present volume: from 80
    // to 50 it is -30.
    m_VolumeRamps.clear();
    ChangeVolume(ClampVolume(volume) - m_Volume, duration, delay);
}

void CBaseSound::SetPriority(int32_t priority)
{
    if (priority != Keep)
        m_Priority = std::max(priority, 0);
}

void CBaseSound::SetRepeatCount(int32_t count)
{
    if (count != Keep)
        m_RepeatCount = count < 0 ? Endless : static_cast<uint8_t>(count & 0xFF);
}

void CBaseSound::SetPan(float pan, float duration, float delay)
{
    if (pan == KeepValue)
        return;
    pan = std::clamp(pan, -1.0f, 1.0f);
    if (duration != 0.0f || delay != 0.0f)
        m_PanRamp = CSoundRamp(*m_RampGroup, pan - m_Pan, duration, delay);
    else
        m_Pan = pan;
}

void CBaseSound::ApplySoundState(float) {}

} // namespace vx::sound
