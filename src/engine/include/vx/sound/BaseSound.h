#pragma once

#include "vx/sound/SoundRamp.h"

#include <cstdint>
#include <list>

namespace vx::core
{
class CTimeGroup;
}

namespace vx::sound
{

// The adjustable values of a sound and the ramps that change them over time; the base of sound types (the
// defaults of later plays) and of playing sounds. Volumes are 0 to 100, pans -1 to 1, times ms; -2 keeps a
// value as it is. Copies take every value and clone the ramps' timers.
class CBaseSound
{
public:
    // Ramps run on the group's clock.
    explicit CBaseSound(core::CTimeGroup& group) : m_RampGroup(&group) {}
    virtual ~CBaseSound() = default;
    CBaseSound(const CBaseSound&) = default;
    CBaseSound& operator=(const CBaseSound&) = default;

    // At once when duration and delay are both 0, else as a ramp added to the running ones.
    virtual void ChangeVolume(float delta, float duration, float delay);
    // Drops the running volume ramps first.
    virtual void SetVolume(float volume, float duration, float delay);
    // Negative becomes 0.
    virtual void SetPriority(int32_t priority);
    // Negative becomes 255 (endless); else the low 8 bits.
    virtual void SetRepeatCount(int32_t count);
    virtual void SetPan(float pan, float duration, float delay);
    // The value has no effect; nothing happens here.
    virtual void ApplySoundState(float value);

    bool IsStopped() const { return m_Stopped; }
    uint8_t GetGroup() const { return m_Group; }
    void SetGroup(uint8_t group) { m_Group = group; }
    float GetVolume() const { return m_Volume; }
    uint8_t GetRepeatCount() const { return m_RepeatCount; }
    int32_t GetPriority() const { return m_Priority; }
    float GetPan() const { return m_Pan; }

    // 0 to 100; NaN is 0.
    static float ClampVolume(float volume);

    static constexpr int32_t Keep = -2;
    static constexpr float KeepValue = -2.0f;
    static constexpr uint8_t Endless = 255;

protected:
    core::CTimeGroup* m_RampGroup;
    bool m_Stopped = false;
    uint8_t m_Group = 0;
    float m_Volume = 100.0f;
    uint8_t m_RepeatCount = 1;
    int32_t m_Priority = 0;
    float m_Pan = 0.0f;
    std::list<CSoundRamp> m_VolumeRamps;
    CSoundRamp m_PanRamp;
    CSoundRamp m_StopRamp;
};

} // namespace vx::sound
