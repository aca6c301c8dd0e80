#pragma once

#include "vx/graphics/effects/BlendColorEffect.h"

namespace vx::graphics
{

// Class "saturation": moves the content's colours away from grey by the saturation (key "saturation",
// -1 ... 1, default -0.5: -1 gives grey, 0 leaves the colours, 1 doubles their distance from grey).
class CSaturationEffect final : public CBlendColorEffect
{
public:
    CSaturationEffect();
    CSaturationEffect(const CSaturationEffect& other) = default;
    std::unique_ptr<CRenderPipelineControl> Clone() const override;
    void LoadEffectSettings(const core::CSettingsGroup& group) override;

    float GetSaturation() const { return m_Saturation; }

private:
    void UploadConstants(CShader& shader) override;

    float m_Saturation = -0.5f;
};

} // namespace vx::graphics
