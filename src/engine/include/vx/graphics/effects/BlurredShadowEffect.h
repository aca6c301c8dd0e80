#pragma once

#include "vx/graphics/effects/GaussianBlurEffect.h"
#include "vx/graphics/effects/ShadowEffect.h"

#include <memory>

namespace vx::graphics
{

// Class "blurred_shadow": a shadow whose copy is drawn through an inner gaussian blur, configured by the
// first child "blur" and always on-start without saving the renderer state.
class CBlurredShadowEffect final : public CShadowEffect
{
public:
    CBlurredShadowEffect();
    CBlurredShadowEffect(const CBlurredShadowEffect& other);
    std::unique_ptr<CRenderPipelineControl> Clone() const override;
    void LoadEffectSettings(const core::CSettingsGroup& group) override;
    void ApplyShader(CRenderer& renderer) override;

    const CGaussianBlurEffect& GetInnerBlur() const { return *m_InnerBlur; }

private:
    void ForceInnerSettings();

    std::unique_ptr<CGaussianBlurEffect> m_InnerBlur;
};

} // namespace vx::graphics
