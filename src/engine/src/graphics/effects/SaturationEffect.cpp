/*
 * Adds a saturation amount to the blend colour effect. Loading and uploading both run the base
 * class step first and then handle the extra value.
 */
#include "vx/graphics/effects/SaturationEffect.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/shaders/BuiltInShaders.h"
#include "vx/graphics/shaders/PixelConstants.h"

#include <algorithm>

namespace vx::graphics
{

CSaturationEffect::CSaturationEffect() : CBlendColorEffect(SaturationShaderId, g_SaturationShaderSource) {}

std::unique_ptr<CRenderPipelineControl> CSaturationEffect::Clone() const
{
    return std::make_unique<CSaturationEffect>(*this);
}

void CSaturationEffect::LoadEffectSettings(const core::CSettingsGroup& group)
{
    CBlendColorEffect::LoadEffectSettings(group);
    // Clamped to -1..1; without a readable value the current one stays.
    if (group.ReadFloat(IdString("saturation"), m_Saturation))
        m_Saturation = std::clamp(m_Saturation, -1.0f, 1.0f);
}

void CSaturationEffect::UploadConstants(CShader& shader)
{
    CBlendColorEffect::UploadConstants(shader);
    // The three colour channels share the amount: 0.5 is sent as 0.5, 0.5, 0.5, 0.
    const float saturation[4] = {m_Saturation, m_Saturation, m_Saturation, 0.0f};
    SetPixelConstant(&shader, "saturation", saturation);
}

} // namespace vx::graphics
