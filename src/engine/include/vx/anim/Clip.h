#pragma once

#include "vx/anim/ClipObject.h"
#include "vx/anim/ClipTransform.h"
#include "vx/core/TimeSystem.h"
#include "vx/core/Color.h"
#include "vx/res/AssetDependencies.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vx::graphics
{
class CRenderer;
}

namespace vx::anim
{

using CClipObjects = std::vector<std::unique_ptr<CClipObject>>;

// A loaded animation: the objects built from one clip description block and the clip's placement,
// which its owner writes. The clip has no clock: it forwards playing, time, the frame update,
// rendering and hit testing to its objects, which run on the clip's time system.
// Relative mode evaluates objects in design coordinates and applies the placement as one matrix when
// rendering; absolute mode folds the placement into every evaluation and renders without it.
class CClip final : public res::IAssetDependencies
{
public:
    static constexpr uint32_t MirrorX = 0x1;
    static constexpr uint32_t MirrorY = 0x2;

    explicit CClip(core::CTimeSystem& time = core::CTimeSystem::Instance());
    // Shares the block; every object is cloned.
    CClip(const CClip& other);
    CClip& operator=(const CClip&) = delete;
    ~CClip() override;

    // Builds the objects of the clips factory's block for the asset, each playing from time 0. False,
    // leaving the clip empty, when the factory has no block.
    bool Load(const IdString& assetId);
    void Clear();

    // Last object to first.
    void Play();
    void Stop();
    void SetTime(int32_t time);
    void SetTimeKeepState(int32_t time);
    // Once per frame, first object to last: its tick, then its keyframe update.
    void Update();
    void Render(graphics::CRenderer& renderer);
    // In absolute mode the evaluated objects are rescaled at once; the next render scales a relative one.
    void SetSize(float width, float height);
    void SetSoundsMuted(bool mute);

    CClipObject* FindObject(const IdString& name) const;
    // Paths are not built yet: always null.
    CPathObject* FindPath(const IdString& name) const;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    // A point in the clip's coordinates: true on a drawn pixel of a visible object.
    bool HitTest(const core::CVector2& point) const;
    // The latest end of an object that plays once; -1 when none plays once.
    int32_t GetDuration() const;
    void RebindTextures();
    // Every object, and those of nested clips after their owner.
    void CollectObjects(std::vector<CClipObject*>& out) const;
    // The placement folded into evaluations in absolute mode.
    CClipTransform GetTransform() const;

    const CClipObjects& GetObjects() const { return m_Objects; }
    const IdString& GetId() const { return m_Id; }
    bool IsAbsolute() const { return m_Absolute; }
    const float* GetDesignRect() const { return m_Design; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    bool AreSoundsMuted() const { return m_SoundsMuted; }
    core::CTimeSystem& GetTimeSystem() const { return *m_Time; }

    // The placement, written by the owner.
    core::CVector2 m_Position;
    float m_Angle = 0.0f; // radians
    core::CColor m_Color;
    uint32_t m_Flags = 0;
    bool m_Additive = false;

private:
    // The transform of the current mode: identity when relative.
    CClipTransform EvaluationTransform() const;
    // Design size over placed size, 1 for a degenerate design side; mirrored by the flags.
    core::CVector2 Scale() const;

    core::CTimeSystem* m_Time;
    std::shared_ptr<const uint8_t[]> m_Block;
    CClipObjects m_Objects;
    float m_Design[4] = {}; // x, y, w, h
    IdString m_Id;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    bool m_SoundsMuted = false;
    bool m_Absolute = false;
};

} // namespace vx::anim
