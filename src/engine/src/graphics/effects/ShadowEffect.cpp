/*
 * Draws captured content together with a scaled, shifted and tinted copy as its shadow. The base
 * class calls ApplyShader before it draws the capture itself, so the shadow lands underneath.
 */
#include "vx/graphics/effects/ShadowEffect.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"

namespace vx::graphics
{

CShadowEffect::CShadowEffect() : CRenderPipelineControl(ModeOnStop)
{
    UpdateTransform();
}

CShadowEffect::CShadowEffect(const CShadowEffect& other)
    : CRenderPipelineControl(other), m_Scale(other.m_Scale), m_Offset(other.m_Offset),
      m_ReferencePoint(other.m_ReferencePoint), m_ShadowColor(other.m_ShadowColor)
{
    UpdateTransform();
}

std::unique_ptr<CRenderPipelineControl> CShadowEffect::Clone() const
{
    return std::make_unique<CShadowEffect>(*this);
}

// A shadow needs a captured texture, which on-start does not make, so on-stop takes its place.
void CShadowEffect::SetMode(int32_t mode)
{
    CRenderPipelineControl::SetMode(mode == ModeOnStart ? ModeOnStop : mode);
}

void CShadowEffect::LoadEffectSettings(const core::CSettingsGroup& group)
{
    const auto readPair = [&](const char* key, std::array<float, 2>& out)
    {
        if (group.FindAttribute(IdString(key)))
            out = group.GetFloatVector(IdString(key));
    };
    readPair("scale", m_Scale);
    readPair("offset", m_Offset);
    readPair("refpoint", m_ReferencePoint);
    group.ReadColor(IdString("blend_color"), m_ShadowColor);
    UpdateTransform();
}

// Must run after any change to scale, offset or reference point. The offset is scaled too: with
// reference point 10, offset 4 and scale 2, x = 10 goes to (10 - 6) * 2 + 10 = 18.
void CShadowEffect::UpdateTransform()
{
    core::CMatrix3 move;
    move.SetTranslation(m_Offset[0] - m_ReferencePoint[0], m_Offset[1] - m_ReferencePoint[1]);
    core::CMatrix3 scale;
    scale.SetScale(m_Scale[0], m_Scale[1]);
    core::CMatrix3 back;
    back.SetTranslation(m_ReferencePoint[0], m_ReferencePoint[1]);
    m_ShadowTransform = move * scale * back;
}

void CShadowEffect::DrawShadow(CRenderer& renderer)
{
    // When no target could be made, the content appears without a shadow.
    if (!GetRenderTarget())
        return;
    renderer.PushTransform();
    // In the other capturing modes ApplyState has already cancelled the screen matrix; snapshot
    // still needs the texture placed.
    if (ActiveMode() == ModeSnapshot)
        PlaceRenderTarget(renderer);
    renderer.m_Context.MultiplyTransform(m_ShadowTransform);
    renderer.DrawTextureAtOrigin(GetRenderTarget().get(), 0, m_ShadowColor);
    renderer.PopTransform();
}

void CShadowEffect::ApplyShader(CRenderer& renderer)
{
    DrawShadow(renderer);
}

} // namespace vx::graphics
