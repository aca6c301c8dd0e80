#pragma once

#include "vx/anim/ClipObject.h"
#include "vx/anim/ClipTransform.h"
#include "vx/anim/PathObject.h"
#include "vx/core/Color.h"
#include "vx/core/Matrix3.h"
#include "vx/core/TimeSystem.h"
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
// Paths are held apart from the objects, at addresses that stay while the clip lives: objects point at them.
using CPathObjects = std::vector<std::unique_ptr<CPathObject>>;

// A loaded animation: the objects and paths built from one clip description block and the clip's
// placement, which its owner writes. The clip has no clock: it forwards playing, time, the frame update,
// rendering and hit testing to its objects, which run on the clip's time system.
// Relative mode evaluates objects in design coordinates and applies the placement as one matrix when
// rendering; absolute mode folds the placement into every evaluation and renders without it.
class CClip final : public res::IAssetDependencies
{
public:
    static constexpr uint32_t MirrorX = 0x1;
    static constexpr uint32_t MirrorY = 0x2;

    explicit CClip(core::CTimeSystem& time = core::CTimeSystem::Instance());
    // Shares the block; every path and object is cloned, and those that follow a path follow the copy's.
    CClip(const CClip& other);
    CClip& operator=(const CClip&) = delete;
    ~CClip() override;

    // Builds the paths, then the objects, of the clips factory's block for the asset, each playing from
    // time 0. False, leaving the clip empty, when the factory has no block, and (logged) for a clip that
    // would nest itself or nest deeper than MaxNesting clips.
    bool Load(const IdString& assetId);
    static constexpr size_t MaxNesting = 16;
    void Clear();

    // Last object to first.
    void Play();
    void Pause();
    void Stop();
    void SetTime(int32_t time);
    void SetTimeKeepState(int32_t time);
    // Once per frame, first object to last: its tick, then its keyframe update.
    void Update();
    void Render(graphics::CRenderer& renderer);
    // In absolute mode the evaluated objects are rescaled at once; the next render scales a relative one.
    void SetSize(float width, float height);
    void SetSoundsMuted(bool mute);
    // A clip that is not visible draws nothing.
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }

    CClipObject* FindObject(const IdString& name) const;
    CPathObject* FindPath(const IdString& name) const;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    // A point in the clip's coordinates: true on a drawn pixel of a visible image, also inside nested clips.
    bool HitTest(const core::CVector2& point) const;
    // HitTest of a point in the owner's coordinates, where the placement puts the clip: carried into design
    // space through the render matrix in relative mode; an absolute clip's objects already lie there.
    bool HitTestPlaced(const core::CVector2& point) const;
    // The latest end of an object that plays once; -1 when none plays once.
    int32_t GetDuration() const;
    void RebindTextures();
    // Every object, and those of nested clips after their owner.
    void CollectObjects(std::vector<CClipObject*>& out) const;
    // The placement folded into evaluations in absolute mode.
    CClipTransform GetTransform() const;
    // Design space to the owner's: the design centre moved to the origin, scaled to the size (mirrored by
    // the flags), turned and moved to the position. Relative mode draws its objects through it.
    core::CMatrix3 GetRenderMatrix() const;

    const CClipObjects& GetObjects() const { return m_Objects; }
    const CPathObjects& GetPaths() const { return m_Paths; }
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
    CPathObjects m_Paths;
    float m_Design[4] = {}; // x, y, w, h
    IdString m_Id;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    bool m_SoundsMuted = false;
    bool m_Absolute = false;
    bool m_Visible = true;
};

} // namespace vx::anim
