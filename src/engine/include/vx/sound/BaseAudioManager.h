#pragma once

#include "vx/core/TimeSystem.h"
#include "vx/misc/String.h"
#include "vx/sound/SoundImpl.h"

#include <cstdint>
#include <map>

namespace vx::sound
{

class CSoundType;
class ISoundSourcePool;

// The engine's one audio interface: sounds are played, paused, stopped and adjusted by the name of a sound
// asset or by the id of a live sound. By-name calls change the sound type (the defaults of later plays),
// by-id calls one live sound. Without a source pool every play gives 0 and the rest works on the maps.
//
// Volumes are 0..100, pans -1..1, times and durations ms unless said otherwise. -2 (-2.0 for the floating
// point arguments) keeps the value the sound already has, its type's for a new sound. Ids start at 1; 0 means
// nothing was played. A repeat count is the number of plays; a negative count loops endlessly (255).
class CBaseAudioManager
{
public:
    // Master volume 100; creates the time group "BaseAudioManager" in the time system.
    explicit CBaseAudioManager(core::CTimeSystem& timeSystem = core::CTimeSystem::Instance(),
                               ISoundSourcePool* pool = nullptr);
    // Stops all sounds.
    virtual ~CBaseAudioManager();

    CBaseAudioManager(const CBaseAudioManager&) = delete;
    CBaseAudioManager& operator=(const CBaseAudioManager&) = delete;

    virtual bool IsInitialized() const { return m_Initialized; }
    virtual int32_t GetSoundCount() const;
    // Every live sound is applied again.
    virtual void SetMasterVolume(float volume);
    virtual float GetMasterVolume() const { return m_MasterVolume; }
    virtual void AddSoundGroup(const IdString& group);
    virtual bool HasSound(int32_t id) const;
    // Looking a name up may load the sound asset.
    virtual bool HasSoundType(const IdString& name) const;
    // Plays the live sound again from its beginning with these values; no limit is checked.
    virtual bool StartSound(int32_t id, float pan, float volume, int32_t priority, int32_t repeatCount,
                            float unused);
    virtual int32_t PlaySoundInGroup(const IdString& name, const IdString& group, float pan, float volume,
                                     int32_t priority, int32_t repeatCount, float unused);
    // 0 while the type plays as often as it may (a maximum of 0 never plays) or its last start is closer than
    // its concurrent play delay; a sound started while the audio time is paused starts paused.
    virtual int32_t PlaySound(const IdString& name, float pan, float volume, int32_t priority,
                              int32_t repeatCount, float unused);
    // Counted: each pause needs one resume.
    virtual bool PauseSound(int32_t id, bool pause);
    // Pauses the group's unpaused sounds once, or resumes its paused ones once.
    virtual void PauseGroup(const IdString& group, bool pause);
    virtual void PauseAll(bool pause);
    virtual bool IsSoundPaused(int32_t id) const;
    virtual bool StopSoundsByName(const IdString& name, float fade);
    // Fades the sound out over `fade` ms (at once for 0); the next Update removes it.
    virtual bool StopSound(int32_t id, float fade);
    virtual void StopAll(float fade);
    // The group's sounds play on at their volume and stop when `time` ms have passed.
    virtual void StopGroup(const IdString& group, float time);
    virtual bool ChangeVolume(int32_t id, float delta, float duration, float delay);
    virtual bool ChangeVolume(const IdString& name, float delta, float duration, float delay);
    virtual bool SetVolume(int32_t id, float volume, float duration, float delay);
    virtual bool SetVolume(const IdString& name, float volume, float duration, float delay);
    virtual float GetVolume(int32_t id) const;
    virtual float GetVolume(const IdString& name) const;
    virtual float GetTypeVolume(int32_t id) const;
    // Adds an absent group; the volume is clamped to 0..100, NaN to 0. Every live sound is applied again.
    virtual void SetGroupVolume(const IdString& group, float volume);
    // 100 for a group that was never added.
    virtual float GetGroupVolume(const IdString& group) const;
    virtual bool SetPriority(int32_t id, int32_t priority);
    virtual bool SetPriority(const IdString& name, int32_t priority);
    virtual int32_t GetPriority(int32_t id) const;
    virtual int32_t GetPriority(const IdString& name) const;
    virtual bool SetRepeatCount(int32_t id, int32_t count);
    virtual bool SetRepeatCount(const IdString& name, int32_t count);
    virtual int32_t GetRepeatCount(int32_t id) const;
    virtual int32_t GetRepeatCount(const IdString& name) const;
    virtual bool SetPan(int32_t id, float pan, float duration, float delay);
    virtual bool SetPan(const IdString& name, float pan, float duration, float delay);
    virtual float GetPan(int32_t id) const;
    virtual float GetPan(const IdString& name) const;
    // The value has no effect: a live sound applies its gain and finish check again.
    virtual bool ApplySoundState(int32_t id, float value);
    virtual bool ApplySoundState(const IdString& name, float value);
    virtual float Exists(int32_t id) const { return HasSound(id) ? 1.0f : 0.0f; }
    virtual float Exists(const IdString& name) const { return HasSoundType(name) ? 1.0f : 0.0f; }
    // While a sound of the priority plays, every sound of a lower priority is louder by the percent (negative:
    // quieter).
    virtual void SetPriorityDucking(int32_t priority, float percent);
    virtual bool SetConcurrentPlayDelay(const IdString& name, float delay);
    // The duration of the live sound's type in ms; 0 for an absent id.
    virtual double GetDuration(int32_t id) const;
    // The type's duration in ms, -1 until one of its sounds has started; 0 for no such sound.
    virtual double GetDuration(const IdString& name) const;
    // The position within one pass, in ms.
    virtual double GetPosition(int32_t id) const;
    // Seeks the live sound to `seconds`.
    virtual bool SetPosition(int32_t id, float seconds);
    // The sum of the ducking percents of the active priorities above this one.
    virtual float GetDucking(int32_t priority) const;
    // Per-frame step of all live sounds.
    virtual void Update();
    virtual core::CTimeGroup& GetTimeGroup() const { return *m_TimeGroup; }
    // The name under which the sounds factory holds the type; null when none.
    virtual const IdString* GetSoundName(const CSoundType& type) const;
    // Stops every live sound and removes them at once.
    virtual void StopAndClearAll();
    // Stops and removes every live sound of the type, before its data is released.
    virtual void StopAllOfType(CSoundType& type);

    // Where sounds get their sources; null plays nothing.
    ISoundSourcePool* GetSourcePool() const { return m_Pool; }

protected:
    using Sounds = std::map<int32_t, CSoundImpl>;

    struct SPriority
    {
        int32_t count;  // sounds of the priority that count as active
        float ducking;  // percent
    };

    virtual void AddActivePriority(int32_t priority);
    virtual void RemoveActivePriority(int32_t priority);
    // Applies again every live sound of a lower priority.
    virtual void ReapplyVolumes(int32_t priority);
    virtual int32_t NextSoundId() { return ++m_LastSoundId; }

    const Sounds& GetSounds() const { return m_Sounds; }

    bool m_Initialized = false;
    float m_MasterVolume = 100.0f;
    core::CTimeGroup* m_TimeGroup;
    Sounds m_Sounds;
    std::map<int32_t, SPriority> m_Priorities;
    std::map<IdString, float, StringLess> m_GroupVolumes;
    int32_t m_LastSoundId = 0;
    ISoundSourcePool* m_Pool;

private:
    // The sounds factory's type; null for an empty name or an asset no package delivers.
    CSoundType* FindType(const IdString& name) const;
    CSoundImpl* FindSound(int32_t id);
    const CSoundImpl* FindSound(int32_t id) const;
    int32_t Play(const IdString& name, const IdString* group, float pan, float volume, int32_t priority,
                 int32_t repeatCount);
    // Removes a live sound; its priority no longer counts as active.
    Sounds::iterator EraseSound(Sounds::iterator sound);
    void ReapplyAll();
};

// Returns the audio manager after asserting that it exists.
CBaseAudioManager* GetAudioManager();

} // namespace vx::sound

// The process-wide audio manager, null when none was created.
extern vx::sound::CBaseAudioManager* g_AudioManager;
