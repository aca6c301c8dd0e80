#pragma once

#include "vx/anim/ClipRecord.h"
#include "vx/anim/ClipTransform.h"
#include "vx/anim/KeyValues.h"
#include "vx/anim/Quad.h"
#include "vx/core/TimeSystem.h"
#include "vx/core/TimerHandle.h"
#include "vx/core/Color.h"
#include "vx/misc/ByteView.h"
#include "vx/res/AssetDependencies.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vx::graphics
{
class CRenderer;
}

namespace vx::anim
{

class CPathObject;

// The base of everything a clip shows: the link to the object's record, its own clock and play state,
// the keyframe evaluation over the record's keypoints, the path it follows and the sounds its sound
// points started. Kinds supply geometry, colour, flags and drawing.
class CClipObject : public res::IAssetDependencies
{
public:
    enum PlayState : uint8_t
    {
        Playing = 0,
        Paused = 1,
        Stopped = 2,
    };
    enum PlayMode : uint8_t
    {
        PlayOnce = 0,
        PlayLoop = 1,
        PlayPingPong = 2,
    };

    // Told the name of each named keypoint the object reaches.
    class KeyPointListener
    {
    public:
        virtual ~KeyPointListener() = default;
        virtual void OnKeyPoint(const IdString& name) = 0;
    };

    // Resolves a record's "path" identifier to a path of the clip.
    class LoadPathHelper
    {
    public:
        virtual ~LoadPathHelper() = default;
        virtual CPathObject* FindPath(const IdString& id) const = 0;
    };

    // A sound point or named keypoint: the keypoint time it fires at (or -1) and its name.
    struct SKeyName
    {
        int32_t key = 0;
        IdString name;
    };

    // Stopped, at clock 0 of the time system's current time, without record or keypoints.
    explicit CClipObject(core::CTimeSystem& time);
    // Copies everything but the sounds; the copy's timer is its own and private keypoints are copied.
    CClipObject(const CClipObject& other);
    CClipObject& operator=(const CClipObject&) = delete;
    // Stops the object's sounds.
    ~CClipObject() override;

    // Appends every named sound point.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    virtual void Render(graphics::CRenderer& renderer) = 0;
    // The per-frame hook the clip calls before the keyframe update.
    virtual void Tick() {}
    virtual IdString GetAssetName() const { return IdString(); }

    virtual core::CVector2 GetPosition() const = 0;
    virtual void SetPosition(const core::CVector2& position) = 0;
    virtual CCorners GetCorners() const = 0;
    virtual void SetCorners(const CCorners& corners) = 0;
    // Corners from the object's natural size.
    virtual void ResetCorners() = 0;
    virtual float GetAngle() const = 0;
    virtual void SetAngle(float angle) = 0;
    virtual core::CColor GetColor() const = 0;
    virtual void SetColor(const core::CColor& color) = 0;
    virtual bool GetAdditive() const = 0;
    virtual void SetAdditive(bool additive) = 0;
    // The word keypoint "fl" drives (mirror bits: 1 x, 2 y).
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlags(uint32_t flags) = 0;
    // The word keypoint "cf" drives.
    virtual uint32_t GetControlFlags() const = 0;
    virtual void SetControlFlags(uint32_t flags) = 0;

    void AddFlags(uint32_t bits) { SetFlags(GetFlags() | bits); }
    void RemoveFlags(uint32_t bits) { SetFlags(GetFlags() & ~bits); }
    void AddControlFlags(uint32_t bits) { SetControlFlags(GetControlFlags() | bits); }
    void RemoveControlFlags(uint32_t bits) { SetControlFlags(GetControlFlags() & ~bits); }

    virtual void SetPath(CPathObject* path) { m_Path = path; }
    CPathObject* GetPath() const { return m_Path; }
    virtual CQuad GetQuad() const { return CQuad{GetPosition(), GetCorners(), GetAngle()}; }
    virtual bool HitTest(const core::CVector2& point) const { return PointInQuad(GetQuad(), point); }
    // Fetches the object's textures again by identifier.
    virtual void RebindTextures() {}
    // Takes the record's values; the play state, the clock and the last evaluated time stay.
    virtual void Attach(const CClipRecord& record, const LoadPathHelper& paths);
    // "image", "text", "path", "particle" or "clip".
    virtual std::string_view GetTypeName() const = 0;
    virtual std::unique_ptr<CClipObject> Clone() const = 0;

    virtual void SetSoundsMuted(bool mute);
    // Stops the object's live sounds at once.
    virtual void StopSounds();

    // Sets the clock to t (ms) and evaluates as if fresh from t - 1: sound points keyed to keypoints
    // passed on the way do not fire.
    virtual void SetTime(int32_t time, bool evaluate, const CClipTransform& transform);
    // Sets the clock and walks on from the last evaluation, as playback does.
    virtual void SetTimeKeepState(int32_t time, bool evaluate, const CClipTransform& transform);
    virtual void Play();
    virtual void Pause();
    virtual void Stop();
    // Stops its sounds and plays again from clock 0.
    void Restart();
    // Makes the object's textures resident; true when they are ready.
    virtual bool LoadTextures() { return true; }

    // The per-frame evaluation: nothing when the clock has not moved.
    void Update(const CClipTransform& transform);
    // The last keypoint's time, doubled for ping-pong; 0 without keypoints.
    int32_t GetDuration() const;
    // The first named keypoint of that name, or null.
    const SKeyName* FindKeyPointId(const IdString& name) const;
    // The position, moved onto the followed path when the record snaps to one.
    void SetPositionSnapped(const core::CVector2& position);
    // Gives the object its own copy of its keypoints, which kinds may then edit.
    void MakeKeyPointsPrivate();
    uint8_t* GetPrivateKeyPoints() { return m_PrivateKeypoints.get(); }

    // The object clock, ms.
    int32_t GetClock() const;
    const IdString& GetId() const { return m_Id; }
    bool HasRecord() const { return m_Record.has_value(); }
    const CClipRecord& GetRecord() const { return *m_Record; }
    uint32_t GetKeypointCount() const { return m_KeypointCount; }
    SKeyValues GetKeypoint(uint32_t index) const { return SKeyValues::Read(m_Keypoints, index); }
    PlayState GetPlayState() const { return m_PlayState; }
    PlayMode GetPlayMode() const { return m_PlayMode; }
    bool IsBackward() const { return m_Backward; }
    int32_t GetLastEvaluatedTime() const { return m_LastTime; }
    const SKeyValues& GetCurrentState() const { return m_Current; }
    bool AreSoundsMuted() const { return m_SoundsMuted; }
    bool IsVisible() const { return m_Visible; }
    uint32_t GetUserFlags() const { return m_UserFlags; }
    void SetKeyPointListener(KeyPointListener* listener) { m_Listener = listener; }
    core::CTimeSystem& GetTimeSystem() const { return *m_Time; }

protected:
    void ForgetFinishedSounds();

private:
    void SetClock(int32_t time);
    bool HasOwnSounds() const;
    void ReleaseSounds();
    void PauseOwnSounds(bool pause);
    void MuteOwnSounds(bool mute);
    void TrackSound(int32_t id);
    void EnsurePausedTimer();
    // The record snaps the position to a followed path that has segments.
    bool SnapsToPath() const;

    // KeyframeWalk.cpp: one evaluation at the current clock.
    void Evaluate(const CClipTransform& transform);
    void EvaluateStopped(int32_t t, const CClipTransform& transform);
    // False when a play-once object has already passed its last keypoint (the time is not stored).
    bool EvaluatePlaying(int32_t t, const CClipTransform& transform);
    int32_t KeypointTime(uint32_t index) const { return SKeyValues::ReadTime(m_Keypoints, index); }
    // Interpolate, with the path parameter taken along the followed path.
    SKeyValues Between(const SKeyValues& p, const SKeyValues& q, float f) const;
    void Apply(const SKeyValues& values, int32_t key, int32_t elapsed, const CClipTransform& transform);
    void FireSoundPoint(int32_t key, int32_t elapsed);
    void NotifyNamedKeypoint(int32_t key);

    core::CTimeSystem* m_Time;
    CPathObject* m_Path = nullptr;
    std::optional<CClipRecord> m_Record;
    IdString m_Id;
    std::vector<SKeyName> m_SoundPoints;
    std::vector<SKeyName> m_NamedKeypoints;
    uint32_t m_UserFlags = 0;
    bool m_SoundsMuted = false;
    bool m_Visible = true;
    PlayState m_PlayState = Stopped;
    PlayMode m_PlayMode = PlayOnce;
    bool m_Backward = false;
    int32_t m_LastTime = -1;
    misc::CByteView m_Keypoints; // the record's keypoints or the private copy
    uint32_t m_KeypointCount = 0;
    std::unique_ptr<uint8_t[]> m_PrivateKeypoints;
    SKeyValues m_Current;
    core::CTimerHandle m_Timer; // none until the first pause or stop of an object with keypoints
    int32_t m_StartTime;        // time-system time at which the clock read 0, while there is no timer
    KeyPointListener* m_Listener = nullptr;
};

} // namespace vx::anim
