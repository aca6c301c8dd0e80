#pragma once

#include "vx/graphics/effects/ConstantsUpload.h"
#include "vx/graphics/effects/RenderPipelineControl.h"

#include <memory>

namespace vx::graphics
{

class CShaderSource;

// An on-start effect that draws its content through one built-in shader with a "blend_color" constant
// (key "blend_color", white by default): the shared part of colorize, grayscale and saturation.
class CBlendColorEffect : public CRenderPipelineControl
{
public:
    void LoadEffectSettings(const core::CSettingsGroup& group) override;
    void ApplyShader(CRenderer& renderer) override;

    const std::shared_ptr<CShader>& GetEffectShader() const { return m_EffectShader; }
    const core::CColor& GetBlendColor() const { return m_BlendColor; }

protected:
    CBlendColorEffect(const IdString& shaderId, const CShaderSource& source);
    CBlendColorEffect(const CBlendColorEffect& other);

    // The constants of one upload; the shader is live.
    virtual void UploadConstants(CShader& shader);

private:
    void LoadShader();

    const IdString m_ShaderId;
    const CShaderSource& m_Source;
    std::shared_ptr<CShader> m_EffectShader;
    core::CColor m_BlendColor = core::CColor(255, 255, 255, 255);
    CConstantsUpload m_Upload;
};

} // namespace vx::graphics
