#pragma once

#include "vx/graphics/effects/BlendColorEffect.h"

namespace vx::graphics
{

// Class "grayscale": grey values of the content with its alpha, times the blend colour.
class CGrayscaleEffect final : public CBlendColorEffect
{
public:
    CGrayscaleEffect();
    CGrayscaleEffect(const CGrayscaleEffect& other) = default;
    std::unique_ptr<CRenderPipelineControl> Clone() const override;
};

} // namespace vx::graphics
