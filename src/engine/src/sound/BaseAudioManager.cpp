/*
 * Plays sounds by type name, tracks them by id and applies volumes, pauses, stops and priority
 * ducking to them. Play creates a sound in m_Sounds and counts its priority in m_Priorities;
 * stopping only marks it, and a later Update erases it through EraseSound, which takes the count
 * back. Methods taking an id act on a live sound, while those taking a name mostly act on the type
 * found in g_SoundsFactory. Changes to master, group or ducking volumes reach live sounds through
 * Apply.
 */
#include "vx/sound/BaseAudioManager.h"

#include "vx/core/TimeSystem.h"
#include "vx/misc/Assert.h"
#include "vx/sound/SoundGroups.h"
#include "vx/sound/SoundSource.h"
#include "vx/sound/SoundType.h"
#include "vx/sound/SoundsFactory.h"

#include <algorithm>
#include <cmath>

vx::sound::CBaseAudioManager* g_AudioManager = nullptr;

namespace vx::sound
{
namespace
{

// The pauses of the group and of every group above it.
int PauseDepth(const core::CTimeGroup& group)
{
    // A group paused twice under a parent paused once gives 3, so Play pauses a new sound three
    // times.
    int depth = 0;
    for (const core::CTimeGroup* at = &group; at; at = at->GetParent())
        depth += at->GetPauseCount();
    return depth;
}

// A change of a live sound or of a type; false when there is none.
template <typename Change> bool Modify(CBaseSound* sound, const Change& change)
{
    // Null is what FindSound and FindType give for an unknown id or name, so callers can pass
    // their result on unchecked.
    if (!sound)
        return false;
    change(*sound);
    return true;
}

template <typename Value, typename Read> Value ReadOr(const CBaseSound* sound, Value absent, const Read& read)
{
    // An unknown sound reads as the absent value, so callers can't tell it from a real 0.
    return sound ? read(*sound) : absent;
}

} // namespace

// The pool may be set later by a derived class, as CAudioManager does once OpenAL is running.
CBaseAudioManager::CBaseAudioManager(core::CTimeSystem& timeSystem, ISoundSourcePool* pool)
    : m_TimeGroup(timeSystem.CreateGroup("BaseAudioManager")), m_Pool(pool)
{
}

CBaseAudioManager::~CBaseAudioManager()
{
    StopAll(0.0f);
    // Cleared in bulk without EraseSound, as the priority counts are dropped right after anyway.
    m_Sounds.clear();
    m_Priorities.clear();
    m_GroupVolumes.clear();
}

CSoundType* CBaseAudioManager::FindType(const IdString& name) const
{
    // Without a factory or a name the result is null, which the by-name methods turn into false or
    // a default.
    return g_SoundsFactory && !name.IsEmpty() ? g_SoundsFactory->GetSoundType(name) : nullptr;
}

CSoundImpl* CBaseAudioManager::FindSound(int32_t id)
{
    const auto found = m_Sounds.find(id);
    return found == m_Sounds.end() ? nullptr : &found->second;
}

const CSoundImpl* CBaseAudioManager::FindSound(int32_t id) const
{
    const auto found = m_Sounds.find(id);
    return found == m_Sounds.end() ? nullptr : &found->second;
}

CBaseAudioManager::Sounds::iterator CBaseAudioManager::EraseSound(Sounds::iterator sound)
{
    // Read before the erase destroys the sound. The count is taken back only afterwards, so that a
    // volume update it triggers visits just the remaining sounds; it erases nothing, and next
    // stays valid.
    const int32_t priority = sound->second.GetPriority();
    sound->second.Stop(0.0f); // no sound leaves while still counted by its type
    const auto next = m_Sounds.erase(sound);
    RemoveActivePriority(priority);
    return next;
}

int32_t CBaseAudioManager::GetSoundCount() const
{
    return static_cast<int32_t>(m_Sounds.size());
}

void CBaseAudioManager::SetMasterVolume(float volume)
{
    m_MasterVolume = CBaseSound::ClampVolume(volume);
    ReapplyAll();
}

void CBaseAudioManager::ReapplyAll()
{
    for (auto& [id, sound] : m_Sounds)
        sound.Apply();
}

void CBaseAudioManager::AddSoundGroup(const IdString& group)
{
    // A group that already has a volume keeps it; only a new one starts at 100.
    m_GroupVolumes.try_emplace(group, 100.0f);
}

bool CBaseAudioManager::HasSound(int32_t id) const
{
    return m_Sounds.count(id) != 0;
}

bool CBaseAudioManager::HasSoundType(const IdString& name) const
{
    return FindType(name) != nullptr;
}

bool CBaseAudioManager::StartSound(int32_t id, float pan, float volume, int32_t priority, int32_t repeatCount,
                                   float)
{
    CSoundImpl* sound = FindSound(id);
    if (!sound)
        return false;
    // The priority count follows the sound to its new priority.
    const int32_t before = sound->GetPriority();
    const bool started = sound->Start(pan, volume, priority, repeatCount);
    // Checked even when Start failed, since it may have changed the priority before giving up.
    if (sound->GetPriority() != before)
    {
        RemoveActivePriority(before);
        AddActivePriority(sound->GetPriority());
    }
    return started;
}

int32_t CBaseAudioManager::PlaySoundInGroup(const IdString& name, const IdString& group, float pan, float volume,
                                            int32_t priority, int32_t repeatCount, float)
{
    return Play(name, &group, pan, volume, priority, repeatCount);
}

int32_t CBaseAudioManager::PlaySound(const IdString& name, float pan, float volume, int32_t priority,
                                     int32_t repeatCount, float)
{
    return Play(name, nullptr, pan, volume, priority, repeatCount);
}

int32_t CBaseAudioManager::Play(const IdString& name, const IdString* group, float pan, float volume,
                                int32_t priority, int32_t repeatCount)
{
    CSoundType* type = FindType(name);
    // An unknown type and one at its concurrency limit both give 0, the id that stands for no
    // sound.
    if (!type || type->IsAtConcurrencyLimit())
        return 0;
    const int32_t id = NextSoundId();
    CSoundImpl& sound = m_Sounds.try_emplace(id, *type, *this).first->second;
    // Set before Start, so the sound already belongs to its group when it begins.
    if (group)
        sound.SetGroup(GetSoundGroupId(group->Text()));
    if (!sound.Start(pan, volume, priority, repeatCount))
    {
        // A plain erase is right here: the priority isn't counted yet, and EraseSound would take
        // away a count belonging to another sound.
        m_Sounds.erase(id);
        return 0;
    }
    // A sound started while the audio time stands still starts paused and resumes with everything else.
    for (int depth = PauseDepth(*m_TimeGroup); depth > 0; --depth)
        sound.Pause();
    // Counted only after a successful start; EraseSound is the counterpart.
    AddActivePriority(sound.GetPriority());
    return id;
}

bool CBaseAudioManager::PauseSound(int32_t id, bool pause)
{
    CSoundImpl* sound = FindSound(id);
    if (!sound)
        return false;
    if (pause)
        sound->Pause();
    else
        sound->Resume();
    return true;
}

void CBaseAudioManager::PauseGroup(const IdString& group, bool pause)
{
    for (auto& [id, sound] : m_Sounds)
    {
        // Sounds already in the wanted state are skipped, so repeating the call adds no second
        // pause. PauseAll has no such check and pauses or resumes each sound again.
        if (GetSoundGroupName(sound.GetGroup()) != group || sound.IsPaused() == pause)
            continue;
        if (pause)
            sound.Pause();
        else
            sound.Resume();
    }
}

void CBaseAudioManager::PauseAll(bool pause)
{
    for (auto& [id, sound] : m_Sounds)
        PauseSound(id, pause);
}

bool CBaseAudioManager::IsSoundPaused(int32_t id) const
{
    const CSoundImpl* sound = FindSound(id);
    return sound && sound->IsPaused();
}

bool CBaseAudioManager::StopSoundsByName(const IdString& name, float fade)
{
    const CSoundType* type = FindType(name);
    bool found = false;
    for (auto& [id, sound] : m_Sounds)
    {
        if (type && &sound.GetType() == type)
        {
            // StopSound leaves the entry in m_Sounds, so the loop may go on. The result tells that
            // a sound of this type exists, even if it had already been stopped.
            StopSound(id, fade);
            found = true;
        }
    }
    return found;
}

bool CBaseAudioManager::StopSound(int32_t id, float fade)
{
    CSoundImpl* sound = FindSound(id);
    if (!sound || sound->IsStopped())
        return false;
    // The volume runs down to 0 over the same time after which the sound stops, so it fades out
    // instead of being cut off.
    sound->SetVolume(0.0f, fade, 0.0f);
    sound->Stop(fade);
    return true;
}

void CBaseAudioManager::StopAll(float fade)
{
    for (auto& [id, sound] : m_Sounds)
        StopSound(id, fade);
}

void CBaseAudioManager::StopGroup(const IdString& group, float time)
{
    for (auto& [id, sound] : m_Sounds)
    {
        // Unlike StopGroup's siblings that go through StopSound, this sets no volume ramp and
        // doesn't skip stopped sounds.
        if (GetSoundGroupName(sound.GetGroup()) == group)
            sound.Stop(time);
    }
}

bool CBaseAudioManager::ChangeVolume(int32_t id, float delta, float duration, float delay)
{
    return Modify(FindSound(id), [&](CBaseSound& sound) { sound.ChangeVolume(delta, duration, delay); });
}

bool CBaseAudioManager::ChangeVolume(const IdString& name, float delta, float duration, float delay)
{
    // By name the change goes to the type itself, not to one of its live sounds.
    return Modify(FindType(name), [&](CBaseSound& sound) { sound.ChangeVolume(delta, duration, delay); });
}

bool CBaseAudioManager::SetVolume(int32_t id, float volume, float duration, float delay)
{
    return Modify(FindSound(id), [&](CBaseSound& sound) { sound.SetVolume(volume, duration, delay); });
}

bool CBaseAudioManager::SetVolume(const IdString& name, float volume, float duration, float delay)
{
    return Modify(FindType(name), [&](CBaseSound& sound) { sound.SetVolume(volume, duration, delay); });
}

float CBaseAudioManager::GetVolume(int32_t id) const
{
    return ReadOr(FindSound(id), 0.0f, [](const CBaseSound& sound) { return sound.GetVolume(); });
}

float CBaseAudioManager::GetVolume(const IdString& name) const
{
    return ReadOr(FindType(name), 0.0f, [](const CBaseSound& sound) { return sound.GetVolume(); });
}

float CBaseAudioManager::GetTypeVolume(int32_t id) const
{
    const CSoundImpl* sound = FindSound(id);
    return sound ? sound->GetType().GetVolume() : 0.0f;
}

void CBaseAudioManager::SetGroupVolume(const IdString& group, float volume)
{
    // A group not added before gets its entry here, so AddSoundGroup isn't needed first.
    m_GroupVolumes.insert_or_assign(group, CBaseSound::ClampVolume(volume));
    ReapplyAll();
}

float CBaseAudioManager::GetGroupVolume(const IdString& group) const
{
    const auto found = m_GroupVolumes.find(group);
    // The default matches the volume AddSoundGroup gives a new group.
    return found == m_GroupVolumes.end() ? 100.0f : found->second;
}

bool CBaseAudioManager::SetPriority(int32_t id, int32_t priority)
{
    CSoundImpl* sound = FindSound(id);
    if (!sound)
        return false;
    // The old priority is uncounted before the change and the new one counted after it. Going from
    // 5 to 8, the count of 5 falls and that of 8 rises, which can start or end ducking for lower
    // sounds. The priority is read again in case SetPriority stored another value.
    RemoveActivePriority(sound->GetPriority());
    sound->SetPriority(priority);
    AddActivePriority(sound->GetPriority());
    return true;
}

bool CBaseAudioManager::SetPriority(const IdString& name, int32_t priority)
{
    // Priority counts are left alone, as they cover live sounds and not types.
    return Modify(FindType(name), [&](CBaseSound& sound) { sound.SetPriority(priority); });
}

int32_t CBaseAudioManager::GetPriority(int32_t id) const
{
    return ReadOr(FindSound(id), 0, [](const CBaseSound& sound) { return sound.GetPriority(); });
}

int32_t CBaseAudioManager::GetPriority(const IdString& name) const
{
    return ReadOr(FindType(name), 0, [](const CBaseSound& sound) { return sound.GetPriority(); });
}

bool CBaseAudioManager::SetRepeatCount(int32_t id, int32_t count)
{
    return Modify(FindSound(id), [&](CBaseSound& sound) { sound.SetRepeatCount(count); });
}

bool CBaseAudioManager::SetRepeatCount(const IdString& name, int32_t count)
{
    return Modify(FindType(name), [&](CBaseSound& sound) { sound.SetRepeatCount(count); });
}

int32_t CBaseAudioManager::GetRepeatCount(int32_t id) const
{
    // The braces compile only if the stored count fits int32_t without narrowing.
    return ReadOr(FindSound(id), 0, [](const CBaseSound& sound) { return int32_t{sound.GetRepeatCount()}; });
}

int32_t CBaseAudioManager::GetRepeatCount(const IdString& name) const
{
    return ReadOr(FindType(name), 0, [](const CBaseSound& sound) { return int32_t{sound.GetRepeatCount()}; });
}

bool CBaseAudioManager::SetPan(int32_t id, float pan, float duration, float delay)
{
    return Modify(FindSound(id), [&](CBaseSound& sound) { sound.SetPan(pan, duration, delay); });
}

bool CBaseAudioManager::SetPan(const IdString& name, float pan, float duration, float delay)
{
    return Modify(FindType(name), [&](CBaseSound& sound) { sound.SetPan(pan, duration, delay); });
}

float CBaseAudioManager::GetPan(int32_t id) const
{
    return ReadOr(FindSound(id), 0.0f, [](const CBaseSound& sound) { return sound.GetPan(); });
}

float CBaseAudioManager::GetPan(const IdString& name) const
{
    return ReadOr(FindType(name), 0.0f, [](const CBaseSound& sound) { return sound.GetPan(); });
}

bool CBaseAudioManager::ApplySoundState(int32_t id, float value)
{
    return Modify(FindSound(id), [&](CBaseSound& sound) { sound.ApplySoundState(value); });
}

bool CBaseAudioManager::ApplySoundState(const IdString& name, float value)
{
    return Modify(FindType(name), [&](CBaseSound& sound) { sound.ApplySoundState(value); });
}

void CBaseAudioManager::SetPriorityDucking(int32_t priority, float percent)
{
    // A priority never seen ducks by 0 and needs no entry for it.
    const auto found = m_Priorities.find(priority);
    const float current = found == m_Priorities.end() ? 0.0f : found->second.ducking;
    // An unchanged value would only reapply the same volumes.
    if (current == percent)
        return;
    m_Priorities[priority].ducking = percent;
    ReapplyVolumes(priority);
}

bool CBaseAudioManager::SetConcurrentPlayDelay(const IdString& name, float delay)
{
    CSoundType* type = FindType(name);
    if (!type)
        return false;
    type->m_ConcurrentPlayDelay = delay;
    return true;
}

double CBaseAudioManager::GetDuration(int32_t id) const
{
    const CSoundImpl* sound = FindSound(id);
    return sound ? sound->GetType().m_DurationMs : 0.0;
}

double CBaseAudioManager::GetDuration(const IdString& name) const
{
    const CSoundType* type = FindType(name);
    return type ? type->m_DurationMs : 0.0;
}

double CBaseAudioManager::GetPosition(int32_t id) const
{
    const CSoundImpl* sound = FindSound(id);
    if (!sound || !sound->GetSource())
        return 0.0;
    // A loop's position stays within one pass; an unknown duration leaves it as it is.
    const double position = sound->GetSource()->GetPosition() * 1000.0;
    const double duration = sound->GetType().m_DurationMs;
    if (duration <= 0.0 || position <= duration)
        return position;
    // With a duration of 2000 and a position of 5000, two full passes are taken off and 1000 is
    // left. A position of exactly 2000 was returned above as 2000, not 0.
    return position - std::floor(position / duration) * duration;
}

bool CBaseAudioManager::SetPosition(int32_t id, float seconds)
{
    CSoundImpl* sound = FindSound(id);
    if (!sound)
        return false;
    // A sound without a source still gives true, though nothing moves. The position is passed in
    // seconds, while GetPosition reports milliseconds.
    if (ISoundSource* source = sound->GetSource())
        source->Seek(seconds);
    return true;
}

float CBaseAudioManager::GetDucking(int32_t priority) const
{
    float sum = 0.0f;
    // Starting past the given priority means sounds don't duck others of their own priority. Say 5
    // ducks by 30 with one sound, 8 by 20 with two and 9 by 50 with none: a sound of priority 3
    // gets 30 + 20 = 50, one of priority 5 gets 20. The number of sounds doesn't multiply the
    // amount.
    for (auto it = m_Priorities.upper_bound(priority); it != m_Priorities.end(); ++it)
    {
        if (it->second.count != 0)
            sum += it->second.ducking;
    }
    return sum;
}

void CBaseAudioManager::Update()
{
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();)
    {
        CSoundImpl& sound = it->second;
        // Sounds are erased at the start of their turn, so one stopped further down stays in the
        // map until the next Update. The iterator then comes from EraseSound and must not be
        // advanced again.
        if (sound.IsStopped())
        {
            it = EraseSound(it);
            continue;
        }
        if (ISoundSource* source = sound.GetSource())
        {
            source->Update();
            // The source is updated first so that its stopped state is current. A paused sound is
            // neither finished nor restarted, whatever its source reports.
            if (!sound.IsPaused() && source->IsStopped())
                sound.FinishOrRestart();
        }
        // The source is fetched again because FinishOrRestart may have let it go; a sound left
        // without one is stopped and goes in the next pass.
        if (!sound.GetSource())
            sound.Stop(0.0f);
        sound.UpdateRamps();
        ++it;
    }
}

const IdString* CBaseAudioManager::GetSoundName(const CSoundType& type) const
{
    return g_SoundsFactory ? g_SoundsFactory->FindName(type) : nullptr;
}

void CBaseAudioManager::StopAndClearAll()
{
    StopAll(0.0f);
    // Sounds are removed at once instead of in the next Update, and through EraseSound so that the
    // priority counts stay right. CAudioManager relies on this before it shuts OpenAL down.
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();)
        it = EraseSound(it);
}

void CBaseAudioManager::StopAllOfType(CSoundType& type)
{
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();)
    {
        if (&it->second.GetType() != &type)
        {
            ++it;
            continue;
        }
        // Stopped without a fade and erased at once, so that no live sound refers to the type when
        // this returns.
        StopSound(it->first, 0.0f);
        it = EraseSound(it);
    }
}

void CBaseAudioManager::AddActivePriority(int32_t priority)
{
    // A new entry starts with one sound and no ducking, so no volume changes and nothing has to be
    // reapplied.
    const auto [found, added] = m_Priorities.try_emplace(priority, SPriority{1, 0.0f});
    if (added)
        return;
    // GetDucking only asks whether a count is zero, so just the step from 0 to 1 can change
    // volumes; a second sound of the same priority changes nothing.
    if (found->second.count++ == 0 && found->second.ducking != 0.0f)
        ReapplyVolumes(priority);
}

void CBaseAudioManager::RemoveActivePriority(int32_t priority)
{
    const auto found = m_Priorities.find(priority);
    // An unknown or already empty priority is ignored, which keeps the count from going below
    // zero.
    if (found == m_Priorities.end() || found->second.count == 0)
        return;
    // The entry stays at count 0, so its ducking applies again when a sound of this priority next
    // starts.
    if (--found->second.count == 0 && found->second.ducking != 0.0f)
        ReapplyVolumes(priority);
}

void CBaseAudioManager::ReapplyVolumes(int32_t priority)
{
    for (auto& [id, sound] : m_Sounds)
    {
        // Strictly lower, to match GetDucking, where a priority affects only those below it.
        if (sound.GetPriority() < priority)
            sound.Apply();
    }
}

CBaseAudioManager* GetAudioManager()
{
    // Nothing is created here; the global must have been set before the first call.
    VX_ASSERT(g_AudioManager != 0);
    return g_AudioManager;
}

} // namespace vx::sound
