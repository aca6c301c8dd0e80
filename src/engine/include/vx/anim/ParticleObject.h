#pragma once

#include "vx/anim/ClipObject.h"
#include "vx/graphics/ParticleSystem.h"

namespace vx::anim
{

// The clip object kind "particle": one particle system placed in a clip. Keyframes move, turn, resize and
// tint the emitter; their control flags resume (1), restart (2) and stop and clear (4) it. With the fixed
// emitter ("fix_emit") the object's position moves the emitter itself and its angle turns the emission, so
// emitted particles stay where they are; without it the emitter keeps its own place and the whole picture
// is placed, turned (and with "scale" resized) as the object when drawn. The quad's size decides the
// emitter's size and, without "scale", its rate. The system's timer runs in the root time group beside the
// object's clock.
class CParticleObject final : public CClipObject
{
public:
    // Control flag bits.
    static constexpr uint32_t ResumeFlag = 0x1;
    static constexpr uint32_t RestartFlag = 0x2;
    static constexpr uint32_t StopFlag = 0x4;
    // Flip flags.
    static constexpr uint32_t MirrorX = 0x1;
    static constexpr uint32_t MirrorY = 0x2;
    // Emitter sides below this are scaled as this, so a point emitter scales too.
    static constexpr float SmallestReferenceSide = 50.0f;

    explicit CParticleObject(core::CTimeSystem& time);
    CParticleObject(const CParticleObject& other) = default;

    // Restarts the system on the emitter (none for an empty id), pre-runs the advance time and takes the
    // emitter's rate and size as the references the quad scales.
    void SetEmitter(const IdString& emitterId);

    graphics::CParticleSystem& GetSystem() { return m_System; }
    const graphics::CParticleSystem& GetSystem() const { return m_System; }
    int32_t GetAdvanceTime() const { return m_AdvanceTime; }
    bool IsEmitterFixed() const { return m_FixedEmitter; }
    bool ScalesParticles() const { return m_Scale; }

    // The emitter id, then the system's texture, then the sound points.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    void Render(graphics::CRenderer& renderer) override;
    // Runs the system by its timer's last frame delta (0 while that timer is paused).
    void Tick() override;
    IdString GetAssetName() const override { return m_System.GetDesc().id; }

    core::CVector2 GetPosition() const override { return m_Position; }
    void SetPosition(const core::CVector2& position) override;
    // The reference emitter rectangle scaled by the quad, centred on 0.
    CCorners GetCorners() const override;
    void SetCorners(const CCorners& corners) override;
    void ResetCorners() override;
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float angle) override;
    core::CColor GetColor() const override { return m_Color; }
    void SetColor(const core::CColor& color) override { m_Color = color; }
    // The particles' additive blending.
    bool GetAdditive() const override;
    void SetAdditive(bool additive) override;
    uint32_t GetFlags() const override { return m_FlipFlags; }
    void SetFlags(uint32_t flags) override { m_FlipFlags = flags; }
    uint32_t GetControlFlags() const override { return m_ControlFlags; }
    void SetControlFlags(uint32_t flags) override;

    void RebindTextures() override;
    // The emitter, advance time and switches of the record, then the base's values.
    void Attach(const CClipRecord& record, const LoadPathHelper& paths) override;
    std::string_view GetTypeName() const override { return "particle"; }
    std::unique_ptr<CClipObject> Clone() const override;
    // From stopped the system restarts: at once with its pre-run, or paused until a keypoint resumes it
    // when one of the keypoints carries the resume flag.
    void Play() override;
    bool LoadTextures() override;

private:
    core::CVector2 ReferenceSize() const;
    // The system restarted and pre-run by the advance time.
    void Restart();

    graphics::CParticleSystem m_System;
    float m_Angle = 0.0f;
    core::CColor m_Color;
    int32_t m_AdvanceTime = 0; // ms
    core::CVector2 m_ScaleFactor{1.0f, 1.0f}; // quad size over the reference size
    core::CVector2 m_ReferenceSize;           // the emitter's size when it was loaded
    float m_ReferenceEmission = 0.0f;
    uint32_t m_FlipFlags = 0;
    uint32_t m_ControlFlags = 0;
    core::CVector2 m_Position;
    bool m_Scale = false;
    bool m_FixedEmitter = true;
};

} // namespace vx::anim
