/*
 * Ties the blend-colour effect to the colorize shader; Clone carries the colour over through the
 * base class's copy constructor.
 */
#include "vx/graphics/effects/ColorizeEffect.h"

#include "vx/graphics/shaders/BuiltInShaders.h"

namespace vx::graphics
{

CColorizeEffect::CColorizeEffect() : CBlendColorEffect(ColorizeShaderId, g_ColorizeShaderSource) {}

std::unique_ptr<CRenderPipelineControl> CColorizeEffect::Clone() const
{
    return std::make_unique<CColorizeEffect>(*this);
}

} // namespace vx::graphics
