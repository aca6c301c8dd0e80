/*
 * Keeps the bookkeeping of an audio manager without any audio. Tests script sounds with AddSound;
 * PlaySound turns a scripted name into a live entry under a new id, and the other calls look that
 * id up. Calls that act write their line first, even when they then find nothing to act on, while
 * plain queries leave none. Time plays no part in a sound's life: a live sound stays until a stop
 * call removes it.
 */
#include "RecordingAudioManager.h"

#include "vx/core/TimeSystem.h"

#include <cstdio>
#include <map>

namespace vx::test
{
namespace
{

// %g keeps the expected texts short: 0.5 gives "0.5" and 100 gives "100", but only six significant
// digits survive.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

} // namespace

CRecordingAudioManager::CRecordingAudioManager(core::CTimeSystem& timeSystem)
    : sound::CBaseAudioManager(timeSystem), m_TimeSystem(timeSystem), m_Previous(g_AudioManager)
{
    // Takes over the global pointer; m_Previous was filled from it in the initialiser list, before
    // this line.
    g_AudioManager = this;
}

CRecordingAudioManager::CRecordingAudioManager() : CRecordingAudioManager(core::CTimeSystem::Instance()) {}

CRecordingAudioManager::~CRecordingAudioManager()
{
    // Restores only if this object is still the installed one, so a manager set later is left in
    // place. Nested recorders must be destroyed in reverse order, as each puts back the pointer it
    // found.
    if (g_AudioManager == this)
        g_AudioManager = m_Previous;
}

void CRecordingAudioManager::AddSound(const std::string& name, double durationMs, float typeVolume)
{
    // Scripting a name again replaces the entry and marks it as not started. Live sounds of that
    // name see the new duration and type volume, since they look them up by name.
    m_Scripted[name] = {durationMs, typeVolume};
}

std::vector<std::string> CRecordingAudioManager::CallTexts() const
{
    std::vector<std::string> texts;
    for (const SCall& call : m_Calls)
        texts.push_back(call.text);
    return texts;
}

std::vector<CRecordingAudioManager::SCall> CRecordingAudioManager::CallsStartingWith(const std::string& prefix) const
{
    std::vector<SCall> calls;
    for (const SCall& call : m_Calls)
        if (call.text.compare(0, prefix.size(), prefix) == 0)
            calls.push_back(call);
    return calls;
}

std::vector<int32_t> CRecordingAudioManager::LiveIds() const
{
    std::vector<int32_t> ids;
    for (const auto& [id, sound] : m_Live)
        ids.push_back(id);
    return ids;
}

std::string CRecordingAudioManager::LiveName(int32_t id) const
{
    const auto found = m_Live.find(id);
    return found == m_Live.end() ? std::string() : found->second.name;
}

int CRecordingAudioManager::PauseCount(int32_t id) const
{
    const auto found = m_Live.find(id);
    return found == m_Live.end() ? 0 : found->second.pauses;
}

bool CRecordingAudioManager::HasSoundType(const IdString& name) const
{
    return FindScripted(std::string(name.Text())) != nullptr;
}

int32_t CRecordingAudioManager::PlaySound(const IdString& name, float pan, float volume, int32_t priority,
                                          int32_t repeatCount, float)
{
    // The unnamed last argument is not part of the line. Volume is logged as passed, so a request
    // for the default shows as -2.
    Log("PlaySound " + std::string(name.Text()) + " " + Number(pan) + " " + Number(volume) + " " +
        std::to_string(priority) + " " + std::to_string(repeatCount));
    const auto scripted = m_Scripted.find(std::string(name.Text()));
    // An unscripted or empty name yields 0 and no live sound, but its line is already in the log.
    if (name.IsEmpty() || scripted == m_Scripted.end())
        return 0;
    scripted->second.started = true;
    const int32_t id = NextSoundId();
    // A volume of exactly -2 means the scripted type volume: with AddSound("door", 500), PlaySound
    // at -2 makes a live sound of volume 100, and at 30 one of volume 30.
    m_Live[id] = {std::string(name.Text()), volume == -2.0f ? scripted->second.typeVolume : volume};
    return id;
}

bool CRecordingAudioManager::PauseSound(int32_t id, bool pause)
{
    Log("PauseSound " + std::to_string(id) + (pause ? " true" : " false"));
    const auto found = m_Live.find(id);
    if (found == m_Live.end())
        return false;
    // Pauses nest and the count stops at 0: pause, pause, resume leaves 1, still paused, and a
    // resume too many does no harm to the next pause.
    found->second.pauses += pause ? 1 : (found->second.pauses > 0 ? -1 : 0);
    return true;
}

void CRecordingAudioManager::PauseAll(bool pause)
{
    Log(pause ? "PauseAll true" : "PauseAll false");
    // Moves each sound's own count, so a sound already paused by id stays paused after
    // PauseAll(true) and PauseAll(false).
    for (auto& [id, sound] : m_Live)
        sound.pauses += pause ? 1 : (sound.pauses > 0 ? -1 : 0);
}

void CRecordingAudioManager::PauseGroup(const IdString& group, bool pause)
{
    // Logged before the base runs, so that lines from any calls the base makes back into this
    // object follow the group's line. StopGroup keeps the same order.
    Log(std::string("PauseGroup ") + group.CStr() + (pause ? " true" : " false"));
    CBaseAudioManager::PauseGroup(group, pause);
}

void CRecordingAudioManager::StopGroup(const IdString& group, float time)
{
    Log(std::string("StopGroup ") + group.CStr() + " " + Number(time));
    CBaseAudioManager::StopGroup(group, time);
}

bool CRecordingAudioManager::StopSoundsByName(const IdString& name, float fade)
{
    Log("StopSoundsByName " + std::string(name.Text()) + " " + Number(fade));
    // The fade is only logged; the sounds vanish at once, here and in the other stop calls.
    // Returns false when no live sound has the name.
    return std::erase_if(m_Live, [&](const auto& live) { return live.second.name == name.Text(); }) != 0;
}

bool CRecordingAudioManager::StopSound(int32_t id, float fade)
{
    Log("StopSound " + std::to_string(id) + " " + Number(fade));
    return m_Live.erase(id) != 0;
}

void CRecordingAudioManager::StopAll(float fade)
{
    Log("StopAll " + Number(fade));
    m_Live.clear();
}

bool CRecordingAudioManager::SetVolume(int32_t id, float volume, float duration, float delay)
{
    Log("SetVolume " + std::to_string(id) + " " + Number(volume) + " " + Number(duration) + " " + Number(delay));
    const auto found = m_Live.find(id);
    if (found == m_Live.end())
        return false;
    // Takes effect at once, whatever the duration and delay; those can be checked only in the log.
    found->second.volume = volume;
    return true;
}

float CRecordingAudioManager::GetVolume(int32_t id) const
{
    const auto found = m_Live.find(id);
    return found == m_Live.end() ? 0.0f : found->second.volume;
}

float CRecordingAudioManager::GetTypeVolume(int32_t id) const
{
    const auto found = m_Live.find(id);
    if (found == m_Live.end())
        return 0.0f;
    // Needs no null check: a live sound comes only from a scripted name, and scripted entries are
    // never removed. GetDuration by id relies on the same rule.
    return FindScripted(found->second.name)->typeVolume;
}

double CRecordingAudioManager::GetDuration(int32_t id) const
{
    const auto found = m_Live.find(id);
    if (found == m_Live.end())
        return 0.0;
    return FindScripted(found->second.name)->duration;
}

double CRecordingAudioManager::GetDuration(const IdString& name) const
{
    const SScriptedSound* scripted = FindScripted(std::string(name.Text()));
    if (scripted == nullptr)
        return 0.0;
    // Three answers: 0 for an unscripted name, -1 before the first start, then the duration.
    // Stopping the sound does not bring -1 back; only AddSound does.
    return scripted->started ? scripted->duration : -1.0;
}

bool CRecordingAudioManager::SetPosition(int32_t id, float seconds)
{
    Log("SetPosition " + std::to_string(id) + " " + Number(seconds));
    // Keeps no position; the result just tells whether the id is live.
    return m_Live.count(id) != 0;
}

void CRecordingAudioManager::Update()
{
    Log("Update");
}

void CRecordingAudioManager::StopAndClearAll()
{
    Log("StopAndClearAll");
    ++m_StopAndClearAllCount;
    m_Live.clear();
}

void CRecordingAudioManager::StopAllOfType(sound::CSoundType& type)
{
    Log("StopAllOfType");
    // Line and count are in place before the hook runs, so the hook can already check them.
    ++m_StopAllOfTypeCount;
    if (m_OnStopAllOfType)
        m_OnStopAllOfType(type);
}

void CRecordingAudioManager::Log(std::string text)
{
    // Stamps the line with the game time of the moment, so lines between two time steps share one
    // time.
    m_Calls.push_back({m_TimeSystem.GetCurrentTime(), std::move(text)});
}

const CRecordingAudioManager::SScriptedSound* CRecordingAudioManager::FindScripted(const std::string& name) const
{
    const auto found = m_Scripted.find(name);
    return found == m_Scripted.end() ? nullptr : &found->second;
}

} // namespace vx::test
