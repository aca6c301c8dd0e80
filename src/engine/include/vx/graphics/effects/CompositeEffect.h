#pragma once

#include "vx/graphics/effects/RenderPipelineControl.h"

#include <memory>
#include <vector>

namespace vx::graphics
{

// Class "composite": chains the effects named by its child "effect" elements around the same content.
// The first child wraps the content directly, the last wraps everything. Its own mode is none by default,
// so it only forwards.
class CCompositeEffect final : public CRenderPipelineControl
{
public:
    CCompositeEffect();
    CCompositeEffect(const CCompositeEffect& other);
    std::unique_ptr<CRenderPipelineControl> Clone() const override;
    // Appends each child "effect" the registry can create; existing children stay.
    void LoadEffectSettings(const core::CSettingsGroup& group) override;
    void OnBegin(CRenderer& renderer) override;
    void OnEnd(CRenderer& renderer) override;

    const std::vector<std::unique_ptr<CRenderPipelineControl>>& GetChildren() const { return m_Children; }

private:
    std::vector<std::unique_ptr<CRenderPipelineControl>> m_Children;
};

} // namespace vx::graphics
