#include "vx/anim/ClipObject.h"

#include "vx/anim/PathObject.h"
#include "vx/anim/PathParameter.h"
#include "vx/sound/BaseAudioManager.h"

#include <cstdlib>
#include <utility>

namespace vx::anim
{
namespace
{

// Durations at or below this are no durations, ms.
constexpr double s_NoDuration = 0.001;
// The key of values that lie between keypoints.
constexpr int32_t s_BetweenKeys = -1;

// Times in 64 bits: keypoints may lie the whole int32 range apart.
float SegmentFactor(int64_t t, int64_t start, int64_t length)
{
    // A zero-length segment has been crossed as soon as it is reached.
    return length == 0 ? 1.0f : static_cast<float>(t - start) / static_cast<float>(length);
}

} // namespace

void CClipObject::Evaluate(const CClipTransform& transform)
{
    const int32_t t = GetClock();
    if (m_PlayState == Stopped)
        EvaluateStopped(t, transform);
    else if (!EvaluatePlaying(t, transform))
        return;
    m_LastTime = t;
}

void CClipObject::EvaluateStopped(int32_t t, const CClipTransform& transform)
{
    const uint32_t last = m_KeypointCount - 1;
    if (last == 0)
    {
        Apply(GetKeypoint(0), s_BetweenKeys, 0, transform);
        return;
    }
    if (t > KeypointTime(last))
    {
        const SKeyValues end = GetKeypoint(last);
        SKeyValues values = Between(end, end, 1.0f);
        values.controlFlags = 0;
        Apply(values, s_BetweenKeys, 0, transform);
        return;
    }
    for (uint32_t i = 0; i < last; ++i)
    {
        const int32_t from = KeypointTime(i);
        const int32_t to = KeypointTime(i + 1);
        if (from <= t && t <= to)
        {
            const SKeyValues p = GetKeypoint(i);
            const float f = p.interpolate ? SegmentFactor(t, from, int64_t{to} - from) : 0.0f;
            Apply(Between(p, GetKeypoint(i + 1), f), s_BetweenKeys, 0, transform);
            return;
        }
    }
}

bool CClipObject::EvaluatePlaying(int32_t t, const CClipTransform& transform)
{
    if (t < 0)
        return true; // the clock has not reached the first keypoint's start yet
    if (m_KeypointCount == 1)
    {
        if (m_LastTime == -1)
            Apply(GetKeypoint(0), 0, 0, transform);
        return true;
    }

    const int32_t lastIndex = static_cast<int32_t>(m_KeypointCount) - 1;
    int32_t start = m_Backward ? lastIndex : 0;
    int32_t end = m_Backward ? 0 : lastIndex;
    int32_t step = m_Backward ? -1 : 1;
    // A period of zero, or one the walk cannot advance through (its ends at one time), plays once.
    PlayMode mode = m_PlayMode;
    const int32_t duration = GetDuration();
    if (duration <= 0 || KeypointTime(static_cast<uint32_t>(lastIndex)) == KeypointTime(0))
        mode = PlayOnce;

    const int32_t last = m_LastTime;
    int64_t acc = last != -1 && mode != PlayOnce ? int64_t{last / duration} * duration : 0;
    int32_t p = start;
    const auto advance = [&]
    {
        const int32_t next = p + step;
        acc += std::abs(int64_t{KeypointTime(next)} - KeypointTime(p));
        p = next;
    };
    // Passes the end of the walk; false when the walk is over.
    const auto turn = [&]
    {
        if (mode == PlayOnce)
            return false;
        if (mode == PlayLoop)
            p = start;
        else
        {
            std::swap(start, end);
            step = -step;
            advance();
        }
        return true;
    };

    // Catch up with the last evaluation without applying anything.
    while (acc <= last)
    {
        if (p != end)
            advance();
        else if (!turn())
            return false;
    }
    // Apply every keypoint up to t in full.
    while (acc <= t)
    {
        Apply(GetKeypoint(static_cast<uint32_t>(p)), KeypointTime(static_cast<uint32_t>(p)),
              static_cast<int32_t>(t - acc), transform);
        if (p != end)
            advance();
        else if (!turn())
            return true;
    }
    // Interpolate towards p from the keypoint before it in the walk.
    const int32_t previous = p - step;
    if (previous < 0 || previous > lastIndex)
        return true;
    const SKeyValues r = GetKeypoint(static_cast<uint32_t>(previous));
    const int64_t length = std::abs(int64_t{KeypointTime(static_cast<uint32_t>(p))} - r.time);
    const int64_t segmentStart = acc - length;
    if (t == segmentStart || !r.interpolate)
        return true;
    const float f = SegmentFactor(t - segmentStart, 0, length);
    Apply(Between(r, GetKeypoint(static_cast<uint32_t>(p)), f), s_BetweenKeys, 0, transform);
    return true;
}

SKeyValues CClipObject::Between(const SKeyValues& p, const SKeyValues& q, float f) const
{
    SKeyValues values = Interpolate(p, q, f);
    if (m_Path)
        values.pathParameter = InterpolatePathParameter(p.pathParameter, q.pathParameter, f, m_Path->IsClosed());
    return values;
}

void CClipObject::Apply(const SKeyValues& values, int32_t key, int32_t elapsed, const CClipTransform& transform)
{
    m_Current = values;
    const core::CVector2 source = SnapsToPath() ? m_Path->GetPointAt(values.pathParameter) : values.position;
    const core::CVector2 position = transform.identity ? source : transform.TransformPoint(source);
    SetPosition(position);
    SetCorners(transform.identity ? values.corners : transform.TransformCorners(values.corners, values.angle));
    SetAngle(transform.identity ? values.angle : values.angle + transform.angle);
    SetColor(values.color);
    SetFlags(values.flags);
    SetControlFlags(values.controlFlags);
    FireSoundPoint(key, elapsed);
    NotifyNamedKeypoint(key);
}

void CClipObject::FireSoundPoint(int32_t key, int32_t elapsed)
{
    if (m_SoundsMuted)
        return;
    const SKeyName* point = nullptr;
    for (const SKeyName& candidate : m_SoundPoints)
    {
        if (candidate.key == key && !candidate.name.IsEmpty())
        {
            point = &candidate;
            break;
        }
    }
    if (!point)
        return;
    sound::CBaseAudioManager* audio = sound::GetAudioManager();
    if (!audio)
        return;
    // A negative duration is not known before the sound's first start: play, then ask the live sound.
    const double named = audio->GetDuration(point->name);
    if (named >= 0.0 && elapsed >= named)
        return;
    const int32_t id = audio->PlaySound(point->name, -2.0f, -2.0f, -2, -2, -2.0f);
    if (id == 0)
        return;
    const double duration = named >= 0.0 ? named : audio->GetDuration(id);
    if (named < 0.0 && duration > s_NoDuration && duration <= elapsed)
    {
        audio->StopSound(id, 0.0f);
        return;
    }
    TrackSound(id);
    // A late start begins part-way into the sound, in whole milliseconds.
    if (const int64_t whole = duration > s_NoDuration ? static_cast<int64_t>(duration) : 0; whole > 0)
    {
        if (const int64_t into = elapsed % whole; into != 0)
            audio->SetPosition(id, static_cast<float>(into) * 0.001f);
    }
}

void CClipObject::NotifyNamedKeypoint(int32_t key)
{
    if (!m_Listener)
        return;
    for (const SKeyName& point : m_NamedKeypoints)
    {
        if (point.key == key && !point.name.IsEmpty())
        {
            m_Listener->OnKeyPoint(point.name);
            return;
        }
    }
}

} // namespace vx::anim
