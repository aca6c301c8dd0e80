/*
 * Draws a shadow through a Gaussian blur that it owns. ApplyShader begins the blur, draws the
 * shadow and ends the blur, all between a push and a pop of the context's shader. The blur's mode
 * and save-state flag are fixed here rather than left to the settings.
 */
#include "vx/graphics/effects/BlurredShadowEffect.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"

namespace vx::graphics
{

CBlurredShadowEffect::CBlurredShadowEffect() : m_InnerBlur(std::make_unique<CGaussianBlurEffect>())
{
    ForceInnerSettings();
}

// The blur is copied as a new object, so changes to one effect's blur do not reach the other.
CBlurredShadowEffect::CBlurredShadowEffect(const CBlurredShadowEffect& other)
    : CShadowEffect(other), m_InnerBlur(std::make_unique<CGaussianBlurEffect>(*other.m_InnerBlur))
{
    ForceInnerSettings();
}

std::unique_ptr<CRenderPipelineControl> CBlurredShadowEffect::Clone() const
{
    return std::make_unique<CBlurredShadowEffect>(*this);
}

void CBlurredShadowEffect::ForceInnerSettings()
{
    m_InnerBlur->SetMode(ModeOnStart);
    m_InnerBlur->SetSaveState(false);
}

void CBlurredShadowEffect::LoadEffectSettings(const core::CSettingsGroup& group)
{
    CShadowEffect::LoadEffectSettings(group);
    if (const core::CSettingsGroup* blur = group.FindChild(IdString("blur"), false))
    {
        m_InnerBlur->LoadSettings(*blur);
    }
    else
    {
        const core::CSettingsGroup empty;
        m_InnerBlur->LoadSettings(empty);
    }
    // Comes after both kinds of load, so that nothing they set replaces the fixed values.
    ForceInnerSettings();
}

void CBlurredShadowEffect::ApplyShader(CRenderer& renderer)
{
    CRenderContext& context = renderer.m_Context;
    context.PushShader();
    m_InnerBlur->Begin(renderer);
    DrawShadow(renderer);
    m_InnerBlur->End(renderer);
    context.PopShader();
}

} // namespace vx::graphics
