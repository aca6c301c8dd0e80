#pragma once

#include "vx/graphics/effects/RenderPipelineControl.h"

#include <array>
#include <memory>

namespace vx::graphics
{

// Class "shadow": captures its content (on-stop; on-start is taken as on-stop) and draws under it a copy
// moved by "offset", scaled by "scale" about "refpoint" (device pixels) and tinted with "blend_color"
// (black at alpha 150 by default).
class CShadowEffect : public CRenderPipelineControl
{
public:
    CShadowEffect();
    CShadowEffect(const CShadowEffect& other);
    std::unique_ptr<CRenderPipelineControl> Clone() const override;
    void SetMode(int32_t mode) override;
    void LoadEffectSettings(const core::CSettingsGroup& group) override;
    void ApplyShader(CRenderer& renderer) override;

    // p -> (p + offset - refpoint) x scale + refpoint.
    void UpdateTransform();
    const core::CMatrix3& GetShadowTransform() const { return m_ShadowTransform; }
    const core::CColor& GetShadowColor() const { return m_ShadowColor; }

protected:
    // Draws the capture through the shadow transform; a snapshot first takes the capture's placement.
    void DrawShadow(CRenderer& renderer);

private:
    std::array<float, 2> m_Scale = {1.1f, 1.1f};
    std::array<float, 2> m_Offset = {0.0f, 0.0f};
    std::array<float, 2> m_ReferencePoint = {0.0f, 0.0f};
    core::CMatrix3 m_ShadowTransform;
    core::CColor m_ShadowColor = core::CColor(0, 0, 0, 150);
};

} // namespace vx::graphics
