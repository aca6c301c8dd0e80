#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <map>

namespace vx::core
{
class CTimeGroup;
class CTimeSystem;
} // namespace vx::core

namespace vx::sound
{

class CSoundType;

// The engine's one audio interface: sounds are played, paused, stopped and adjusted by the name of a sound
// asset or by the id of a live sound. This base keeps the master and group volumes and the time group and
// answers as a manager with no sounds: every play gives 0, getters of absent sounds give 0, setters false.
//
// Volumes are 0..100, pans -1..1, times and durations ms unless said otherwise. -2 (-2.0 for the floating
// point arguments) keeps the value the sound already has, its type's for a new sound. Ids start at 1; 0 means
// nothing was played.
class CBaseAudioManager
{
public:
    // Master volume 100; creates the time group "BaseAudioManager" in the time system.
    explicit CBaseAudioManager(core::CTimeSystem& timeSystem);
    CBaseAudioManager();
    // Stops all sounds.
    virtual ~CBaseAudioManager();

    CBaseAudioManager(const CBaseAudioManager&) = delete;
    CBaseAudioManager& operator=(const CBaseAudioManager&) = delete;

    virtual bool IsInitialized() const { return m_Initialized; }
    virtual int32_t GetSoundCount() const { return 0; }
    virtual void SetMasterVolume(float volume);
    virtual float GetMasterVolume() const { return m_MasterVolume; }
    virtual void AddSoundGroup(const IdString& group);
    virtual bool HasSound(int32_t /*id*/) const { return false; }
    virtual bool HasSoundType(const IdString& /*name*/) const { return false; }
    virtual bool StartSound(int32_t /*id*/, float /*pan*/, float /*volume*/, int32_t /*priority*/,
                            int32_t /*repeatCount*/, float /*unused*/)
    {
        return false;
    }
    virtual int32_t PlaySoundInGroup(const IdString& /*name*/, const IdString& /*group*/, float /*pan*/,
                                     float /*volume*/, int32_t /*priority*/, int32_t /*repeatCount*/, float /*unused*/)
    {
        return 0;
    }
    virtual int32_t PlaySound(const IdString& /*name*/, float /*pan*/, float /*volume*/, int32_t /*priority*/,
                              int32_t /*repeatCount*/, float /*unused*/)
    {
        return 0;
    }
    // Counted: each pause needs one resume.
    virtual bool PauseSound(int32_t /*id*/, bool /*pause*/) { return false; }
    virtual void PauseGroup(const IdString& /*group*/, bool /*pause*/) {}
    virtual void PauseAll(bool /*pause*/) {}
    virtual bool IsSoundPaused(int32_t /*id*/) const { return false; }
    virtual bool StopSoundsByName(const IdString& /*name*/, float /*fade*/) { return false; }
    // Fades the sound out over `fade` ms (at once for 0); the next Update removes it.
    virtual bool StopSound(int32_t /*id*/, float /*fade*/) { return false; }
    virtual void StopAll(float /*fade*/) {}
    virtual void StopGroup(const IdString& /*group*/, float /*time*/) {}
    virtual bool ChangeVolume(int32_t /*id*/, float /*delta*/, float /*duration*/, float /*delay*/) { return false; }
    virtual bool ChangeVolume(const IdString& /*name*/, float /*delta*/, float /*duration*/, float /*delay*/) { return false; }
    virtual bool SetVolume(int32_t /*id*/, float /*volume*/, float /*duration*/, float /*delay*/) { return false; }
    virtual bool SetVolume(const IdString& /*name*/, float /*volume*/, float /*duration*/, float /*delay*/) { return false; }
    virtual float GetVolume(int32_t /*id*/) const { return 0.0f; }
    virtual float GetVolume(const IdString& /*name*/) const { return 0.0f; }
    virtual float GetTypeVolume(int32_t /*id*/) const { return 0.0f; }
    // Adds an absent group; the volume is clamped to 0..100.
    virtual void SetGroupVolume(const IdString& group, float volume);
    // 100 for a group that was never added.
    virtual float GetGroupVolume(const IdString& group) const;
    virtual bool SetPriority(int32_t /*id*/, int32_t /*priority*/) { return false; }
    virtual bool SetPriority(const IdString& /*name*/, int32_t /*priority*/) { return false; }
    virtual int32_t GetPriority(int32_t /*id*/) const { return 0; }
    virtual int32_t GetPriority(const IdString& /*name*/) const { return 0; }
    virtual bool SetRepeatCount(int32_t /*id*/, int32_t /*count*/) { return false; }
    virtual bool SetRepeatCount(const IdString& /*name*/, int32_t /*count*/) { return false; }
    virtual int32_t GetRepeatCount(int32_t /*id*/) const { return 0; }
    virtual int32_t GetRepeatCount(const IdString& /*name*/) const { return 0; }
    virtual bool SetPan(int32_t /*id*/, float /*pan*/, float /*duration*/, float /*delay*/) { return false; }
    virtual bool SetPan(const IdString& /*name*/, float /*pan*/, float /*duration*/, float /*delay*/) { return false; }
    virtual float GetPan(int32_t /*id*/) const { return 0.0f; }
    virtual float GetPan(const IdString& /*name*/) const { return 0.0f; }
    virtual bool ApplySoundState(int32_t /*id*/, float /*value*/) { return false; }
    virtual bool ApplySoundState(const IdString& /*name*/, float /*value*/) { return false; }
    virtual float Exists(int32_t id) const { return HasSound(id) ? 1.0f : 0.0f; }
    virtual float Exists(const IdString& name) const { return HasSoundType(name) ? 1.0f : 0.0f; }
    virtual void SetPriorityDucking(int32_t /*priority*/, float /*percent*/) {}
    virtual bool SetConcurrentPlayDelay(const IdString& /*name*/, float /*delay*/) { return false; }
    // The duration of the live sound's type in ms; 0 for an absent id.
    virtual double GetDuration(int32_t /*id*/) const { return 0.0; }
    // The type's duration in ms, -1 until one of its sounds has started; 0 for no such sound.
    virtual double GetDuration(const IdString& /*name*/) const { return 0.0; }
    // The position within one pass, in ms.
    virtual double GetPosition(int32_t /*id*/) const { return 0.0; }
    // Seeks the live sound to `seconds`.
    virtual bool SetPosition(int32_t /*id*/, float /*seconds*/) { return false; }
    virtual float GetDucking(int32_t /*priority*/) const { return 0.0f; }
    // Per-frame step of all live sounds.
    virtual void Update() {}
    virtual core::CTimeGroup& GetTimeGroup() const { return *m_TimeGroup; }
    // The name under which the sounds factory holds the type; null when none.
    virtual const IdString* GetSoundName(const CSoundType& /*type*/) const { return nullptr; }
    // Stops every live sound and removes them at once.
    virtual void StopAndClearAll() {}
    // Stops and removes every live sound of the type, before its data is released.
    virtual void StopAllOfType(CSoundType& /*type*/) {}

protected:
    virtual void AddActivePriority(int32_t /*priority*/) {}
    virtual void RemoveActivePriority(int32_t /*priority*/) {}
    virtual void ReapplyVolumes(int32_t /*priority*/) {}
    virtual int32_t NextSoundId() { return ++m_LastSoundId; }

    bool m_Initialized = false;
    float m_MasterVolume = 100.0f;
    core::CTimeGroup* m_TimeGroup;
    std::map<IdString, float, StringLess> m_GroupVolumes;
    int32_t m_LastSoundId = 0;
};

// Returns the audio manager after asserting that it exists.
CBaseAudioManager* GetAudioManager();

} // namespace vx::sound

// The process-wide audio manager, null when none was created.
extern vx::sound::CBaseAudioManager* g_AudioManager;
