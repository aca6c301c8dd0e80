/*
 * Makes a list of effects act as one. The children are created from the "effect" entries in the
 * settings, kept in that order and owned here. Begin and end run through them in opposite
 * directions, so that they nest.
 */
#include "vx/graphics/effects/CompositeEffect.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/effects/RenderEffectsRegistry.h"

namespace vx::graphics
{

CCompositeEffect::CCompositeEffect() : CRenderPipelineControl(ModeNone) {}

CCompositeEffect::CCompositeEffect(const CCompositeEffect& other) : CRenderPipelineControl(other)
{
    for (const auto& child : other.m_Children)
    {
        // A child that cannot be cloned is left out of the copy.
        if (std::unique_ptr<CRenderPipelineControl> clone = child->Clone())
            m_Children.push_back(std::move(clone));
    }
}

std::unique_ptr<CRenderPipelineControl> CCompositeEffect::Clone() const
{
    return std::make_unique<CCompositeEffect>(*this);
}

void CCompositeEffect::LoadEffectSettings(const core::CSettingsGroup& group)
{
    for (const core::CSettingsGroup::Ptr& child : group.Children())
    {
        if (child->Name().Text() != "effect")
            continue;
        // An id that yields no effect is skipped, and the remaining entries still load.
        if (std::unique_ptr<CRenderPipelineControl> effect =
                CreateRenderEffect(CRenderEffectsRegistry::Instance(), child->GetAttributeId(IdString("id"))))
            m_Children.push_back(std::move(effect));
    }
}

void CCompositeEffect::OnBegin(CRenderer& renderer)
{
    // With children A and B, B begins first and A last; OnEnd then ends A before B.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
        (*it)->Begin(renderer);
}

void CCompositeEffect::OnEnd(CRenderer& renderer)
{
    for (const auto& child : m_Children)
        child->End(renderer);
}

} // namespace vx::graphics
