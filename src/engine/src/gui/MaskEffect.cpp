/*
 * Wraps a mask render control, built from a mask id, as a pass effect.
 */
#include "vx/gui/MaskEffect.h"

#include "vx/graphics/effects/RenderMaskEffect.h"

namespace vx::gui
{

CMaskEffect::CMaskEffect(const IdString& maskId)
    : CPassEffect(std::make_unique<graphics::CRenderMaskEffect>(maskId))
{
}

} // namespace vx::gui
