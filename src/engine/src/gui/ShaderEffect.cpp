/*
 * A pass effect that draws its widget through a shader, using a plain pipeline control with that
 * shader's asset loaded.
 */
#include "vx/gui/ShaderEffect.h"

#include "vx/graphics/effects/RenderPipelineControl.h"

namespace vx::gui
{
namespace
{

// Builds the control in a function because the base constructor needs it complete.
std::unique_ptr<graphics::CRenderPipelineControl> ShaderControl(const IdString& shaderId)
{
    auto control = std::make_unique<graphics::CRenderPipelineControl>();
    control->LoadShaderAsset(shaderId);
    return control;
}

} // namespace

CShaderEffect::CShaderEffect(const IdString& shaderId) : CPassEffect(ShaderControl(shaderId)) {}

} // namespace vx::gui
