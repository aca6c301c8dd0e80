/*
 * Hands the built-in grayscale shader to the blend colour base class and clones itself by copy
 * construction.
 */
#include "vx/graphics/effects/GrayscaleEffect.h"

#include "vx/graphics/shaders/BuiltInShaders.h"

namespace vx::graphics
{

CGrayscaleEffect::CGrayscaleEffect() : CBlendColorEffect(GrayscaleShaderId, g_GrayscaleShaderSource) {}

std::unique_ptr<CRenderPipelineControl> CGrayscaleEffect::Clone() const
{
    return std::make_unique<CGrayscaleEffect>(*this);
}

} // namespace vx::graphics
