#pragma once

#include "vx/graphics/effects/BlendColorEffect.h"

namespace vx::graphics
{

// Class "colorize": the blend colour with the content's alpha, e.g. a highlight or a silhouette.
class CColorizeEffect final : public CBlendColorEffect
{
public:
    CColorizeEffect();
    CColorizeEffect(const CColorizeEffect& other) = default;
    std::unique_ptr<CRenderPipelineControl> Clone() const override;
};

} // namespace vx::graphics
