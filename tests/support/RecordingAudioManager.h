#pragma once

#include "vx/sound/BaseAudioManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vx::core
{
class CTimeSystem;
}

namespace vx::test
{

// An audio manager that plays scripted sounds silently and logs every call with the game time it came at.
// Installs itself as g_AudioManager for its lifetime (and restores the previous one).
//
// A scripted sound has a duration; like the real manager, GetDuration(name) answers -1 until one of its
// sounds has started. Live sounds keep their name, volume and pause count until stopped or cleared.
class CRecordingAudioManager : public sound::CBaseAudioManager
{
public:
    struct SCall
    {
        int32_t time; // game time of the time system, ms
        std::string text;
    };

    explicit CRecordingAudioManager(core::CTimeSystem& timeSystem);
    CRecordingAudioManager();
    ~CRecordingAudioManager() override;

    // A sound PlaySound can start; `durationMs` is what GetDuration answers once it has started.
    void AddSound(const std::string& name, double durationMs, float typeVolume = 100.0f);

    const std::vector<SCall>& Calls() const { return m_Calls; }
    // The texts of the calls, without times.
    std::vector<std::string> CallTexts() const;
    // The calls whose text starts with `prefix`.
    std::vector<SCall> CallsStartingWith(const std::string& prefix) const;
    void ClearCalls() { m_Calls.clear(); }

    // Live sound ids in id order.
    std::vector<int32_t> LiveIds() const;
    // The name of a live sound; empty when the id is not live.
    std::string LiveName(int32_t id) const;
    int PauseCount(int32_t id) const;

    int m_StopAndClearAllCount = 0;
    int m_StopAllOfTypeCount = 0;
    // Runs inside StopAllOfType, before the live sounds are cleared.
    std::function<void(sound::CSoundType&)> m_OnStopAllOfType;

    int32_t GetSoundCount() const override { return static_cast<int32_t>(m_Live.size()); }
    bool HasSound(int32_t id) const override { return m_Live.count(id) != 0; }
    bool HasSoundType(const IdString& name) const override;
    int32_t PlaySound(const IdString& name, float pan, float volume, int32_t priority, int32_t repeatCount,
                      float unused) override;
    bool PauseSound(int32_t id, bool pause) override;
    void PauseAll(bool pause) override;
    // Logged, then the base's handling of the group.
    void PauseGroup(const IdString& group, bool pause) override;
    void StopGroup(const IdString& group, float time) override;
    bool IsSoundPaused(int32_t id) const override { return PauseCount(id) != 0; }
    // Every live sound of the name goes.
    bool StopSoundsByName(const IdString& name, float fade) override;
    bool StopSound(int32_t id, float fade) override;
    void StopAll(float fade) override;
    bool SetVolume(int32_t id, float volume, float duration, float delay) override;
    float GetVolume(int32_t id) const override;
    float GetTypeVolume(int32_t id) const override;
    double GetDuration(int32_t id) const override;
    double GetDuration(const IdString& name) const override;
    bool SetPosition(int32_t id, float seconds) override;
    void Update() override;
    void StopAndClearAll() override;
    void StopAllOfType(sound::CSoundType& type) override;

private:
    struct SScriptedSound
    {
        double duration;
        float typeVolume;
        bool started = false;
    };
    struct SLiveSound
    {
        std::string name;
        float volume;
        int pauses = 0;
    };

    void Log(std::string text);
    const SScriptedSound* FindScripted(const std::string& name) const;

    core::CTimeSystem& m_TimeSystem;
    sound::CBaseAudioManager* m_Previous;
    std::map<std::string, SScriptedSound> m_Scripted;
    std::map<int32_t, SLiveSound> m_Live;
    std::vector<SCall> m_Calls;
};

} // namespace vx::test
