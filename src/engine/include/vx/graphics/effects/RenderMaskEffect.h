#pragma once

#include "vx/graphics/effects/ConstantsUpload.h"
#include "vx/graphics/effects/RenderPipelineControl.h"

#include <memory>

namespace vx::graphics
{

// Class "render_mask": the content shows only where the mask image ("mask", an image asset id) is opaque.
// The mask lies in the content's own coordinates, one mask texel a unit, its top-left at the content's
// origin, so it follows the content. The mask texture is held, so it outlives its package.
class CRenderMaskEffect final : public CRenderPipelineControl
{
public:
    // No mask, no shader: the shader follows from the "mask" key.
    CRenderMaskEffect();
    explicit CRenderMaskEffect(const IdString& maskId);
    // A texture owned by a shared pointer; an unowned one asserts and gives no mask.
    explicit CRenderMaskEffect(CTexture* mask);
    CRenderMaskEffect(const CRenderMaskEffect& other);
    std::unique_ptr<CRenderPipelineControl> Clone() const override;
    void LoadEffectSettings(const core::CSettingsGroup& group) override;
    void ApplyShader(CRenderer& renderer) override;

    // Ignored in a pass.
    void SetMask(std::shared_ptr<CTexture> mask);
    // "__default_mask_shader__" while a mask is set, else none.
    void LoadShader();

    const std::shared_ptr<CTexture>& GetMask() const { return m_Mask; }
    const std::shared_ptr<CShader>& GetEffectShader() const { return m_EffectShader; }

private:
    std::shared_ptr<CTexture> m_Mask;
    std::shared_ptr<CShader> m_EffectShader;
    core::CMatrix3 m_CachedTransform;
    CConstantsUpload m_Upload;
};

} // namespace vx::graphics
