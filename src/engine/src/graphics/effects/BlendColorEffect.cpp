/*
 * Applies a shader that takes a single colour constant, as a base for effects that differ only in
 * their shader. Loading settings reads the colour and marks the constants as changed; ApplyShader
 * then sets the shader and sends the colour if an upload is needed.
 */
#include "vx/graphics/effects/BlendColorEffect.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/effects/BuiltInShader.h"
#include "vx/graphics/shaders/PixelConstants.h"

namespace vx::graphics
{

CBlendColorEffect::CBlendColorEffect(const IdString& shaderId, const CShaderSource& source)
    : m_ShaderId(shaderId), m_Source(source)
{
    LoadShader();
}

// The upload state is not copied, so the copy tracks for itself what it has sent.
CBlendColorEffect::CBlendColorEffect(const CBlendColorEffect& other)
    : CRenderPipelineControl(other), m_ShaderId(other.m_ShaderId), m_Source(other.m_Source),
      m_BlendColor(other.m_BlendColor)
{
    LoadShader();
}

void CBlendColorEffect::LoadShader()
{
    m_EffectShader = LoadBuiltInShader(m_ShaderId, m_Source);
}

void CBlendColorEffect::LoadEffectSettings(const core::CSettingsGroup& group)
{
    group.ReadColor(IdString("blend_color"), m_BlendColor);
    m_Upload.SettingsChanged();
}

void CBlendColorEffect::UploadConstants(CShader& shader)
{
    SetPixelConstant(&shader, "blend_color", m_BlendColor);
}

void CBlendColorEffect::ApplyShader(CRenderer& renderer)
{
    m_Upload.Apply(renderer, m_EffectShader, [this](CShader& shader) { UploadConstants(shader); });
}

} // namespace vx::graphics
