#pragma once

#include "vx/sound/BaseSound.h"

#include <cstdint>

namespace vx::sound
{

class CBaseAudioManager;
class CSoundType;
class ISoundSource;

// One play of a sound type: a copy of the type's values that then lives on its own, with a source of the
// manager's pool while it has one. Owned by the audio manager, which removes it once it is stopped; its
// destruction gives the source back. Every value change is applied to the source at once.
class CSoundImpl final : public CBaseSound
{
public:
    CSoundImpl(CSoundType& type, CBaseAudioManager& manager);
    ~CSoundImpl() override;
    CSoundImpl(const CSoundImpl&) = delete;
    CSoundImpl& operator=(const CSoundImpl&) = delete;

    void ChangeVolume(float delta, float duration, float delay) override;
    void SetPriority(int32_t priority) override;
    void SetPan(float pan, float duration, float delay) override;
    void ApplySoundState(float value) override;

    // Plays from the beginning on a newly acquired source with these values (-2 keeps); false when no source
    // is free or the data does not open. No limit is checked here.
    bool Start(float pan, float volume, int32_t priority, int32_t repeatCount);
    // 0: stopped at once (removed at the manager's next update); else when `fade` ms have passed.
    void Stop(float fade);
    // Counted: each pause needs a resume. Resuming while the type is at its limit stops the sound.
    void Pause();
    void Resume();
    // The gain on the source, and the finish check of a sound that played out.
    void Apply();
    // The source has played out: the sound stops, loops on, or plays again while plays are left.
    void FinishOrRestart();
    // The volume, pan and stop ramps, once per frame.
    void UpdateRamps();
    // 0 to 100: the volume with ducking, group and master volumes.
    int32_t GetEffectiveVolume() const;

    ISoundSource* GetSource() const { return m_Source; }
    CSoundType& GetType() const { return *m_Type; }
    bool IsPaused() const { return m_PauseCount != 0; }

private:
    void ReleaseSource();
    // The type's playing count holds each started, unpaused, unstopped sound once; a count also times the
    // type's last start. A stopped sound is never counted again.
    void Count();
    void Uncount();

    CBaseAudioManager& m_Manager;
    CSoundType* const m_Type;
    ISoundSource* m_Source = nullptr;
    int32_t m_PauseCount = 0;
    bool m_Counted = false;
};

} // namespace vx::sound
