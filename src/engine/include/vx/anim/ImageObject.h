#pragma once

#include "vx/anim/ClipObject.h"
#include "vx/graphics/Quad.h"

namespace vx::graphics
{
class CTexture;
}

namespace vx::anim
{

// The clip object kind "image": an image asset (still or frame-animated) drawn into the rotated quad of
// its position, corners and angle, mirrored by its flags, optionally blended additively.
class CImageObject final : public CClipObject
{
public:
    // Flag bits of the mirrored sides.
    static constexpr uint32_t MirrorX = 0x1;
    static constexpr uint32_t MirrorY = 0x2;

    explicit CImageObject(core::CTimeSystem& time);
    CImageObject(const CImageObject& other) = default;

    // The texture of an image asset from the graphics factory (none for an empty or unknown id).
    void SetImage(const IdString& imageId);
    // Replaces the texture, which the graphics factory or another owner keeps alive.
    void SetTexture(graphics::CTexture* texture);
    graphics::CTexture* GetTexture() const { return m_Texture; }
    // Drives the frame of an animated texture, ms.
    int32_t GetAnimationTime() const { return m_AnimationTime; }

    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    void Render(graphics::CRenderer& renderer) override;
    // Advances the animation with the time system's frame, also while the clip is paused or stopped.
    void Tick() override;
    IdString GetAssetName() const override;

    core::CVector2 GetPosition() const override { return m_Position; }
    void SetPosition(const core::CVector2& position) override;
    CCorners GetCorners() const override { return m_Corners; }
    void SetCorners(const CCorners& corners) override;
    // The texture's size centred on the position; nothing without a texture.
    void ResetCorners() override;
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float angle) override;
    core::CColor GetColor() const override { return m_Color; }
    void SetColor(const core::CColor& color) override { m_Color = color; }
    bool GetAdditive() const override { return m_Additive; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    uint32_t GetFlags() const override { return m_Flags; }
    void SetFlags(uint32_t flags) override;
    uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(uint32_t) override {}

    void RebindTextures() override;
    void Attach(const CClipRecord& record, const LoadPathHelper& paths) override;
    std::string_view GetTypeName() const override { return "image"; }
    std::unique_ptr<CClipObject> Clone() const override;
    // Restarts the frame animation.
    void Play() override;
    bool LoadTextures() override;

    // The drawn quad, mirrored by the flags.
    const graphics::CQuad& GetWorldCorners();

private:
    graphics::CTexture* m_Texture = nullptr;
    IdString m_ImageId;
    core::CVector2 m_Position;
    CCorners m_Corners{};
    float m_Angle = 0.0f;
    core::CColor m_Color;
    int32_t m_AnimationTime = 0;
    graphics::CQuad m_WorldCorners{};
    uint8_t m_Flags = 0;
    bool m_Additive = false;
    bool m_CornersDirty = false;
};

} // namespace vx::anim
