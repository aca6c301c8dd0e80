/*
 * Runs the clock, play state, keypoint view and sounds of one animated object. Attach fills the
 * object from a record; Play, Pause, Stop and the SetTime pair then steer a clock that is a
 * difference to the time system until a private timer takes over. Update evaluates only when that
 * clock differs from m_LastTime, which is why several methods set m_LastTime on purpose. Started
 * sounds are kept outside the objects, in one list that all of them share, and finished ones are
 * dropped before the rest are acted on.
 */
#include "vx/anim/ClipObject.h"

#include "vx/anim/PathObject.h"
#include "vx/core/Timer.h"
#include "vx/misc/FloatToInt.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vx::anim
{
namespace
{

// Every live sound a sound point started, with the object that owns it. Main thread only.
struct SObjectSound
{
    const CClipObject* object;
    int32_t id;
};
// The object pointer serves only as a key to compare with. The destructor drops its entries, so a
// later object at the same address does not inherit them.
std::vector<SObjectSound> s_ObjectSounds;

// Calls fn(audio manager, id) for each of the object's sounds and drops those for which it answers
// true, moving the list's last entry into the freed place.
template <typename Fn> void ForEachSound(const CClipObject* object, Fn&& fn)
{
    sound::CBaseAudioManager* audio = sound::GetAudioManager();
    for (size_t i = 0; i < s_ObjectSounds.size();)
    {
        // Without an audio manager there is nothing to ask or stop, so the object's entries are
        // simply dropped.
        if (s_ObjectSounds[i].object == object && (!audio || fn(*audio, s_ObjectSounds[i].id)))
        {
            s_ObjectSounds[i] = s_ObjectSounds.back();
            s_ObjectSounds.pop_back();
            // The index stays, because the entry moved here is still untested: when A of A, B, C
            // is dropped at 0, C lands there and comes next.
            continue;
        }
        ++i;
    }
}

} // namespace

CClipObject::CClipObject(core::CTimeSystem& time) : m_Time(&time), m_StartTime(time.GetCurrentTime()) {}

// Entries in s_ObjectSounds are not copied, so a running sound stays with the source object.
CClipObject::CClipObject(const CClipObject& other)
    : res::IAssetDependencies(other), m_Time(other.m_Time), m_Path(other.m_Path), m_Record(other.m_Record),
      m_Id(other.m_Id), m_SoundPoints(other.m_SoundPoints), m_NamedKeypoints(other.m_NamedKeypoints),
      m_UserFlags(other.m_UserFlags), m_SoundsMuted(other.m_SoundsMuted), m_Visible(other.m_Visible),
      m_PlayState(other.m_PlayState), m_PlayMode(other.m_PlayMode), m_Backward(other.m_Backward),
      m_LastTime(other.m_LastTime), m_Keypoints(other.m_Keypoints), m_KeypointCount(other.m_KeypointCount),
      m_Current(other.m_Current), m_Timer(other.m_Timer), m_StartTime(other.m_StartTime),
      m_Listener(other.m_Listener)
{
    if (other.m_PrivateKeypoints)
    {
        // Until here m_Keypoints views the source's buffer. This call gives the copy a buffer of
        // its own, filled from the record, and the memcpy then puts the source's current bytes
        // over it.
        MakeKeyPointsPrivate();
        std::memcpy(m_PrivateKeypoints.get(), other.m_PrivateKeypoints.get(), m_Keypoints.Size());
    }
}

CClipObject::~CClipObject()
{
    // Runs this class's StopSounds for derived objects too, since their own part is already
    // destroyed.
    StopSounds();
}

res::Result CClipObject::CollectDependencies(std::vector<IdString>& out, const IdString&)
{
    for (const SKeyName& point : m_SoundPoints)
    {
        if (!point.name.IsEmpty())
            out.push_back(point.name);
    }
    return res::ResOk;
}

void CClipObject::Attach(const CClipRecord& record, const LoadPathHelper& paths)
{
    // A private copy left from the former record would make MakeKeyPointsPrivate return early and
    // keep the old keypoints.
    m_PrivateKeypoints.reset();
    StopSounds();
    m_Record = record;
    m_Id = record.GetId();
    m_Keypoints = record.GetKeypoints();
    m_KeypointCount = record.GetKeypointCount();
    m_SoundPoints.clear();
    m_NamedKeypoints.clear();
    const uint32_t sounds = record.GetSoundPointCount();
    // One index runs through both lists, sound points first: with 2 sounds and 3 named keypoints,
    // 0 and 1 are sounds and 2 to 4 are named keypoints.
    for (uint32_t i = 0; i < sounds + record.GetNamedKeypointCount(); ++i)
        (i < sounds ? m_SoundPoints : m_NamedKeypoints).push_back({record.GetKeyNameKey(i), record.GetKeyName(i)});

    SetPositionSnapped(record.ReadPoint(SClipRecordLayout::PositionOffset));
    SetCorners(record.GetCorners());
    SetAngle(record.GetAngle());
    SetColor(record.ReadColor(SClipRecordLayout::ColorOffset));
    SetAdditive(record.IsAdditive());
    SetFlags(record.GetFlags());
    m_UserFlags = record.GetUserFlags();
    m_Visible = record.IsVisible();
    // A mode out of range, or a direction other than 0 and 1, leaves the present value as it is.
    if (const int32_t mode = record.GetPlayMode(); mode >= PlayOnce && mode <= PlayPingPong)
        m_PlayMode = static_cast<PlayMode>(mode);
    if (const int32_t direction = record.GetDirection(); direction == 0 || direction == 1)
        m_Backward = direction == 1;
    if (const IdString pathId = record.GetPathId(); !pathId.IsEmpty())
        SetPath(paths.FindPath(pathId));
}

int32_t CClipObject::GetClock() const
{
    if (m_Timer)
        return m_Timer->GetTotal();
    // The time system's clock is the low 32 bits of the game clock: the difference wraps with it.
    return static_cast<int32_t>(static_cast<uint32_t>(m_Time->GetCurrentTime()) - static_cast<uint32_t>(m_StartTime));
}

// Without a timer the start time is moved instead: at system time 5000, setting 200 stores 4800,
// so GetClock answers 200 and runs on from there.
void CClipObject::SetClock(int32_t time)
{
    if (m_Timer)
        m_Timer->SetTotal(time);
    else
        m_StartTime = static_cast<int32_t>(static_cast<uint32_t>(m_Time->GetCurrentTime()) - static_cast<uint32_t>(time));
}

void CClipObject::EnsurePausedTimer()
{
    if (!m_Timer)
    {
        // Has to be read before the timer exists, as GetClock turns to the timer once m_Timer is
        // set. Handing the value over keeps the clock from jumping.
        const int32_t clock = GetClock();
        m_Timer.Reset(m_Time->CreateTimer(nullptr));
        m_Timer->SetTotal(clock);
    }
    if (!m_Timer->IsPaused())
        m_Timer->Pause();
}

void CClipObject::Play()
{
    if (m_PlayState == Paused)
    {
        ForgetFinishedSounds();
        PauseOwnSounds(false);
    }
    if (m_Timer && m_Timer->IsPaused())
        m_Timer->Resume();
    m_PlayState = Playing;
    // One behind the clock, so that Update does not take the present time for done: a clock of 300
    // gives 299.
    m_LastTime = GetClock() - 1;
}

void CClipObject::Pause()
{
    ForgetFinishedSounds();
    PauseOwnSounds(true);
    if (m_KeypointCount == 0)
        return;
    EnsurePausedTimer();
    m_PlayState = Paused;
}

void CClipObject::Stop()
{
    StopSounds();
    if (m_KeypointCount == 0)
        return;
    // Creates the timer if need be, so a stopped clock rests at 0 while the system time goes on.
    EnsurePausedTimer();
    m_Timer->SetTotal(0);
    m_LastTime = -1;
    m_PlayState = Stopped;
}

void CClipObject::Restart()
{
    // The sounds go first, or Play would resume those of a paused run. The clock is set before
    // Play, which works out m_LastTime from it, here -1.
    StopSounds();
    SetClock(0);
    Play();
}

void CClipObject::SetTime(int32_t time, bool evaluate, const CClipTransform& transform)
{
    if (m_KeypointCount == 0)
        return;
    SetClock(time);
    m_LastTime = time - 1;
    if (evaluate)
        Evaluate(transform);
}

// Unlike SetTime this leaves m_LastTime alone, so Update does nothing if the new time equals it.
void CClipObject::SetTimeKeepState(int32_t time, bool evaluate, const CClipTransform& transform)
{
    if (m_KeypointCount == 0)
        return;
    SetClock(time);
    if (evaluate)
        Evaluate(transform);
}

void CClipObject::Update(const CClipTransform& transform)
{
    if (m_KeypointCount == 0 || GetClock() == m_LastTime)
        return;
    Evaluate(transform);
}

// Ping-pong counts the way there and back: a last keypoint at 1500 gives 3000. The doubling is
// done in 64 bits and capped, so a very late keypoint does not turn negative.
int32_t CClipObject::GetDuration() const
{
    if (m_KeypointCount == 0)
        return 0;
    const int32_t last = KeypointTime(m_KeypointCount - 1);
    return m_PlayMode == PlayPingPong ? misc::SaturateToInt32(int64_t{last} * 2) : last;
}

// Among equal names the first wins. The pointer leads into m_NamedKeypoints and is void after the
// next Attach.
const CClipObject::SKeyName* CClipObject::FindKeyPointId(const IdString& name) const
{
    const auto found = std::find_if(m_NamedKeypoints.begin(), m_NamedKeypoints.end(),
                                    [&](const SKeyName& point) { return point.name == name; });
    return found == m_NamedKeypoints.end() ? nullptr : &*found;
}

bool CClipObject::SnapsToPath() const
{
    // A path without segments has no point to snap to: the object keeps its own.
    return m_Path && m_Record && m_Record->Snaps() && m_Path->HasSegments();
}

void CClipObject::SetPositionSnapped(const core::CVector2& position)
{
    SetPosition(SnapsToPath() ? m_Path->GetPointAt(m_Path->FindNearest(position).t) : position);
}

// Gives the object keypoint bytes that can be changed without touching the record. A second call
// keeps the copy and its changes.
void CClipObject::MakeKeyPointsPrivate()
{
    if (m_PrivateKeypoints || !m_Record)
        return;
    const misc::CByteView source = m_Record->GetKeypoints();
    m_PrivateKeypoints = std::make_unique<uint8_t[]>(source.Size());
    std::memcpy(m_PrivateKeypoints.get(), source.Data(), source.Size());
    m_Keypoints = misc::CByteView(m_PrivateKeypoints.get(), source.Size());
}

void CClipObject::SetSoundsMuted(bool mute)
{
    if (mute == m_SoundsMuted)
        return;
    m_SoundsMuted = mute;
    ForgetFinishedSounds();
    MuteOwnSounds(mute);
}

void CClipObject::StopSounds()
{
    // Leaves only ids the manager still knows, so StopSound is not called for finished ones.
    ForgetFinishedSounds();
    ReleaseSounds();
}

bool CClipObject::HasOwnSounds() const
{
    return std::any_of(s_ObjectSounds.begin(), s_ObjectSounds.end(),
                       [this](const SObjectSound& sound) { return sound.object == this; });
}

void CClipObject::ForgetFinishedSounds()
{
    if (HasOwnSounds())
        ForEachSound(this, [](sound::CBaseAudioManager& audio, int32_t id) { return !audio.HasSound(id); });
}

void CClipObject::ReleaseSounds()
{
    if (HasOwnSounds())
        ForEachSound(this, [](sound::CBaseAudioManager& audio, int32_t id) { return audio.StopSound(id, 0.0f), true; });
}

void CClipObject::PauseOwnSounds(bool pause)
{
    // The comma expression makes the call and answers false, which keeps the entry; ReleaseSounds
    // answers true to drop it.
    if (HasOwnSounds())
        ForEachSound(this, [pause](sound::CBaseAudioManager& audio, int32_t id) { return audio.PauseSound(id, pause), false; });
}

void CClipObject::MuteOwnSounds(bool mute)
{
    if (HasOwnSounds())
        ForEachSound(this,
                     [mute](sound::CBaseAudioManager& audio, int32_t id)
                     { return audio.SetVolume(id, mute ? 0.0f : audio.GetTypeVolume(id), 0.0f, 0.0f), false; });
}

void CClipObject::TrackSound(int32_t id)
{
    ForgetFinishedSounds();
    s_ObjectSounds.push_back({this, id});
}

} // namespace vx::anim
