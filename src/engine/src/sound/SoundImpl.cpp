/*
 * Plays one instance of a CSoundType through a source borrowed from the audio manager's pool.
 * Start() acquires the source, UpdateRamps() advances fades and pans, and Apply() sends the volume
 * to the source and notices when it has run out, which leads to a restart or a stop. Count() and
 * Uncount() keep the playing count of the type, to which an instance adds at most one. Stop() does
 * not give the source back; that happens on the next Start() or on destruction.
 */
#include "vx/sound/SoundImpl.h"

#include "vx/misc/FloatToInt.h"
#include "vx/sound/BaseAudioManager.h"
#include "vx/sound/SoundGroups.h"
#include "vx/sound/SoundSource.h"
#include "vx/sound/SoundSourcePool.h"
#include "vx/sound/SoundType.h"

#include <algorithm>

namespace vx::sound
{

CSoundImpl::CSoundImpl(CSoundType& type, CBaseAudioManager& manager)
    : CBaseSound(type), m_Manager(manager), m_Type(&type)
{
    m_RampGroup = &manager.GetTimeGroup();
}

CSoundImpl::~CSoundImpl()
{
    ReleaseSource();
}

void CSoundImpl::ReleaseSource()
{
    if (!m_Source)
        return;
    if (ISoundSourcePool* pool = m_Manager.GetSourcePool())
        pool->ReleaseSource(m_Source);
    m_Source = nullptr;
}

void CSoundImpl::Count()
{
    // A stopped sound waits for its removal uncounted, whatever starts or resumes it meanwhile.
    if (m_Stopped)
        return;
    if (!m_Counted)
        ++m_Type->m_PlayingCount;
    m_Counted = true;
    // Renewed on a resume too, so the play delay of the type is measured from there as well.
    m_Type->m_LastStartTime = m_Type->GetAudioClock();
}

void CSoundImpl::Uncount()
{
    if (!m_Counted)
        return;
    m_Counted = false;
    m_Type->m_PlayingCount = std::max(0, m_Type->m_PlayingCount - 1);
}

void CSoundImpl::ChangeVolume(float delta, float duration, float delay)
{
    CBaseSound::ChangeVolume(delta, duration, delay);
    Apply();
}

void CSoundImpl::SetPriority(int32_t priority)
{
    CBaseSound::SetPriority(priority);
    Apply();
}

void CSoundImpl::SetPan(float pan, float duration, float delay)
{
    CBaseSound::SetPan(pan, duration, delay);
    Apply();
}

void CSoundImpl::ApplySoundState(float)
{
    Apply();
}

bool CSoundImpl::Start(float pan, float volume, int32_t priority, int32_t repeatCount)
{
    ReleaseSource();
    const fs::CFileData& data = m_Type->m_FileData;
    ISoundSourcePool* pool = m_Manager.GetSourcePool();
    if (!data.data || data.size == 0 || !pool)
        return false;
    m_Source = pool->AcquireSource(data.data, data.size);
    if (!m_Source)
        return false;
    // A negative duration means not measured yet; the first source to open fills it in for all
    // sounds of the type.
    if (m_Type->m_DurationMs < 0.0)
        m_Type->m_DurationMs = std::max(0.0, m_Source->GetDuration() * 1000.0);

    // No finish check may run while the values are taken.
    m_PauseCount = 1;
    CBaseSound::SetPan(pan, 0.0f, 0.0f);
    if (volume != KeepValue)
        m_Volume = ClampVolume(volume);
    CBaseSound::SetPriority(priority);
    CBaseSound::SetRepeatCount(repeatCount);
    Count();

    m_Source->SetGain(static_cast<float>(GetEffectiveVolume()) * 0.01f);
    // Only endless sounds loop inside the source; counted repeats go through FinishOrRestart().
    m_Source->SetLooping(m_RepeatCount == Endless);
    m_Source->Play();
    m_PauseCount = 0;
    return true;
}

void CSoundImpl::Stop(float fade)
{
    if (fade != 0.0f)
    {
        // The ramp has the value 0 and serves only as a timer: the sound stays counted and playing
        // until UpdateRamps() sees its end.
        m_StopRamp = CSoundRamp(*m_RampGroup, 0.0f, fade, 0.0f);
        return;
    }
    Uncount();
    m_Stopped = true;
    CBaseSound::SetRepeatCount(0);
}

void CSoundImpl::Pause()
{
    if (!m_Source)
        return;
    // Only the first of nested pauses gives up the place under the concurrency limit.
    if (m_PauseCount == 0)
        Uncount();
    // Fades and pans stand still while paused; a timed stop runs on.
    for (CSoundRamp& ramp : m_VolumeRamps)
        ramp.Pause();
    m_PanRamp.Pause();
    if (++m_PauseCount == 1)
        m_Source->Pause();
}

void CSoundImpl::Resume()
{
    if (!m_Source || m_PauseCount == 0)
        return;
    // Other sounds may have taken the place given up in Pause(), in which case this one stops
    // instead of resuming.
    if (m_Type->IsAtConcurrencyLimit())
    {
        Stop(0.0f);
        return;
    }
    for (CSoundRamp& ramp : m_VolumeRamps)
        ramp.Resume();
    m_PanRamp.Resume();
    if (--m_PauseCount == 0)
    {
        Count();
        m_Source->Resume();
    }
}

void CSoundImpl::Apply()
{
    if (!m_Source)
    {
        Stop(0.0f);
        return;
    }
    m_Source->SetGain(static_cast<float>(GetEffectiveVolume()) * 0.01f);
    // The source is asked only while not paused, so neither a pause nor a running Start() is taken
    // for the end.
    if (m_PauseCount == 0 && m_Source->IsStopped())
        FinishOrRestart();
}

void CSoundImpl::FinishOrRestart()
{
    if (m_Stopped)
    {
        Stop(0.0f);
        return;
    }
    if (m_RepeatCount == Endless)
        return;
    // A count of 0 wraps to endless: one play, then the sound loops.
    const uint8_t playsLeft = m_RepeatCount--;
    // A count of 3 gives three plays: the finishes see 3, 2 and 1, and the last one stops the
    // sound.
    if (playsLeft == 1)
    {
        Stop(0.0f);
        return;
    }
    // Uncounted first, because Start() can fail before it reaches Count(), and the type would go
    // on counting a silent sound.
    Uncount();
    Start(KeepValue, KeepValue, Keep, Keep);
}

void CSoundImpl::UpdateRamps()
{
    bool changed = false;
    if (!m_VolumeRamps.empty())
    {
        // Parts are summed before clamping, so +30 and -30 in one step cancel out even at volume
        // 100; applied singly they would leave 70.
        float sum = 0.0f;
        for (auto ramp = m_VolumeRamps.begin(); ramp != m_VolumeRamps.end();)
        {
            bool done = false;
            sum += ramp->Step(done);
            ramp = done ? m_VolumeRamps.erase(ramp) : std::next(ramp);
        }
        // The base class versions are used so that Apply() runs once at the end and not after each
        // change.
        CBaseSound::ChangeVolume(sum, 0.0f, 0.0f);
        changed = true;
    }
    if (m_PanRamp.IsActive())
    {
        bool done = false;
        const float part = m_PanRamp.Step(done);
        CBaseSound::SetPan(m_Pan + part, 0.0f, 0.0f);
        if (done)
            m_PanRamp = CSoundRamp();
        changed = true;
    }
    if (m_StopRamp.IsActive() && m_StopRamp.HasEnded())
    {
        Stop(0.0f);
        return;
    }
    if (changed)
        Apply();
}

int32_t CSoundImpl::GetEffectiveVolume() const
{
    // Ducking is a percentage added to the volume, the other two are percentages of it: 80 with
    // ducking -25 gives 60, and a group volume of 50 brings that to about 30.
    float volume = m_Volume;
    volume = volume + volume * m_Manager.GetDucking(m_Priority) * 0.01f;
    volume = volume * m_Manager.GetGroupVolume(GetSoundGroupName(m_Group)) * 0.01f;
    volume = volume * m_Manager.GetMasterVolume() * 0.01f;
    return misc::SaturateToInt32(ClampVolume(volume), 0);
}

} // namespace vx::sound
