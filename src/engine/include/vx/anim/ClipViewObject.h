#pragma once

#include "vx/anim/Clip.h"
#include "vx/anim/ClipObject.h"

namespace vx::anim
{

// The clip object kind "clip": a whole clip used as one object of another. The object keeps no placement
// of its own: position, quad size, angle, colour, additive flag and mirror flags are the nested clip's, and
// playing, pausing, stopping, time, muting and the frame update pass on to it and its objects. Its own
// clock drives only its own keyframes and sound points; the nested objects keep theirs.
class CClipViewObject final : public CClipObject
{
public:
    explicit CClipViewObject(core::CTimeSystem& time);
    CClipViewObject(const CClipViewObject& other) = default;

    // Loads the nested clip; false, leaving it empty, for an id the clips factory does not know.
    bool SetClip(const IdString& clipId);
    CClip& GetClip() { return m_Clip; }
    const CClip& GetClip() const { return m_Clip; }

    // The clip id, the nested clip's dependencies (a failure answers ResFailed), then the sound points.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    void Render(graphics::CRenderer& renderer) override;
    void Tick() override { m_Clip.Update(); }
    IdString GetAssetName() const override { return m_ClipId; }

    core::CVector2 GetPosition() const override { return m_Clip.m_Position; }
    // In absolute mode the evaluated nested objects move along at once.
    void SetPosition(const core::CVector2& position) override;
    // The nested clip's size, centred on 0.
    CCorners GetCorners() const override;
    void SetCorners(const CCorners& corners) override;
    // The nested clip's design size.
    void ResetCorners() override;
    float GetAngle() const override { return m_Clip.m_Angle; }
    // In absolute mode the evaluated nested objects turn along at once, about the clip's position.
    void SetAngle(float angle) override;
    core::CColor GetColor() const override { return m_Clip.m_Color; }
    void SetColor(const core::CColor& color) override { m_Clip.m_Color = color; }
    bool GetAdditive() const override { return m_Clip.m_Additive; }
    void SetAdditive(bool additive) override { m_Clip.m_Additive = additive; }
    uint32_t GetFlags() const override { return m_Clip.m_Flags; }
    void SetFlags(uint32_t flags) override { m_Clip.m_Flags = flags; }
    uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(uint32_t) override {}

    void RebindTextures() override { m_Clip.RebindTextures(); }
    // The nested clip first, then the base's values, which place it.
    void Attach(const CClipRecord& record, const LoadPathHelper& paths) override;
    std::string_view GetTypeName() const override { return "clip"; }
    std::unique_ptr<CClipObject> Clone() const override;

    void SetSoundsMuted(bool mute) override;
    void StopSounds() override;
    void SetTime(int32_t time, bool evaluate, const CClipTransform& transform) override;
    void SetTimeKeepState(int32_t time, bool evaluate, const CClipTransform& transform) override;
    // Each passes on to the nested objects, last to first, after the object itself.
    void Play() override;
    void Pause() override;
    void Stop() override;

private:
    IdString m_ClipId;
    CClip m_Clip;
};

} // namespace vx::anim
