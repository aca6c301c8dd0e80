#pragma once

namespace vx::sound
{

class CSoundType;

// The process-wide audio manager: playing sounds, their master volume and their time group.
class CBaseAudioManager
{
public:
    // Master volume 100; creates the time group "BaseAudioManager".
    CBaseAudioManager();
    // Stops all sounds.
    virtual ~CBaseAudioManager();

    CBaseAudioManager(const CBaseAudioManager&) = delete;
    CBaseAudioManager& operator=(const CBaseAudioManager&) = delete;

    // Per-frame update of all playing sounds.
    virtual void Update() {}
    // Pauses or resumes every playing sound.
    virtual void PauseAll(bool /*pause*/) {}
    // Stops every playing sound and forgets them.
    virtual void StopAndClearAll() {}
    // Stops and forgets every playing sound of the type, before its data is released.
    virtual void StopAllOfType(CSoundType& /*type*/) {}

    float GetMasterVolume() const { return m_MasterVolume; }

    // Set when the sound device opened.
    bool m_Initialised = false;

private:
    float m_MasterVolume = 100.0f;
};

// Returns the audio manager after asserting that it exists.
CBaseAudioManager* GetAudioManager();

} // namespace vx::sound

// The process-wide audio manager, null when none was created.
extern vx::sound::CBaseAudioManager* g_AudioManager;
